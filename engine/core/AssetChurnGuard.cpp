#include "engine/core/AssetChurnGuard.hpp"

#include <algorithm>

namespace sorv {

namespace {

// Each of the current frame and the past frames counted at least once.
bool EveryFrameCounted(int32 current, const std::array<int32, AssetChurnGuard::Frames>& past)
{
    return current > 0 && std::all_of(past.begin() + 1, past.end(), [](int32 count) { return count > 0; });
}

void MoveOn(std::array<int32, AssetChurnGuard::Frames>& past, int32 current)
{
    std::move_backward(past.begin() + 1, past.end() - 1, past.end());
    past[1] = current;
}

} // namespace

bool AssetChurnGuard::isChurning() const
{
    return EveryFrameCounted(m_currentCreations.load(std::memory_order_relaxed), m_creations) &&
           EveryFrameCounted(m_currentReleases.load(std::memory_order_relaxed), m_releases);
}

void AssetChurnGuard::moveOn()
{
    // Reports that arrive meanwhile count into the frame that is closed now.
    MoveOn(m_creations, m_currentCreations.exchange(0, std::memory_order_relaxed));
    MoveOn(m_releases, m_currentReleases.exchange(0, std::memory_order_relaxed));
}

} // namespace sorv
