#include "engine/core/Random.hpp"

#include <array>

namespace sorv {

namespace {

EngineRNG MakeSeededRNG()
{
    EngineRNG rng;
    std::random_device device;
    std::array<uint32, 8> entropy;
    for (uint32& word : entropy)
    {
        word = device();
    }
    std::seed_seq sequence(entropy.begin(), entropy.end());
    rng.seed(sequence);
    return rng;
}

} // namespace

EngineRNG& GetEngineRNG()
{
    thread_local EngineRNG rng = MakeSeededRNG();
    return rng;
}

int32 Random(int32 min, int32 max)
{
    EngineRNG& rng = GetEngineRNG();
    const uint32 base = static_cast<uint32>(min);
    const uint32 n = static_cast<uint32>(max) - base + 1;
    if (n == 0)
    {
        return static_cast<int32>(base + rng());
    }
    if (n == 1)
    {
        return min;
    }
    // Outputs in the incomplete last block of n values are drawn again, so
    // every result is equally likely; when n divides 2^32 there is none.
    constexpr uint32 top = 0xFFFFFFFFu;
    const bool everyOutputFits = top % n == n - 1;
    uint32 v = rng();
    while (!everyOutputFits && v / n >= top / n)
    {
        v = rng();
    }
    return static_cast<int32>(base + v % n);
}

} // namespace sorv
