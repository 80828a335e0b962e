/*
 * Picks the sample count and quality for the scene targets. init collects the device's answers for
 * each count, and Choose, which needs no device, turns them into the final pair.
 */
#include "engine/graphics/D3D11MultiSample.hpp"

#include "platform/gpu/Device.hpp"

#include <algorithm>
#include <array>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr uint32 MaxQueriedCount = 32;

} // namespace

void D3D11MultiSample::init(gpu::Device& device, bool multisampleAllowed)
{
    std::array<MultiSampleSupport, MaxQueriedCount> answers{};
    for (uint32 count = 1; count <= MaxQueriedCount; ++count)
    {
        MultiSampleSupport& answer = answers[count - 1];
        // Stays false if either query fails, and Choose then passes over this count.
        answer.count = count;
        // The scene's colour target and its depth-stencil buffer
        // (D32_FLOAT_S8X24_UINT) must both take the count.
        answer.answered = gpu::Succeeded(device.checkMultisampleQualityLevels(gpu::Format::R8G8B8A8_Unorm, count,
                                                                              &answer.colorLevels)) &&
                          gpu::Succeeded(device.checkMultisampleQualityLevels(gpu::Format::D32_Float_S8X24_Uint, count,
                                                                              &answer.depthLevels));
    }
    *this = Choose(answers.data(), answers.size(), multisampleAllowed);
}

// Expects the answers in rising order of count, since each usable one replaces the one before.
D3D11MultiSample D3D11MultiSample::Choose(const MultiSampleSupport* answers, std::size_t count, bool multisampleAllowed)
{
    const uint32 maxCount = multisampleAllowed ? 4 : 1;
    D3D11MultiSample chosen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const MultiSampleSupport& answer = answers[i];
        // A count with no levels in either format is skipped, which also keeps levels - 1 from
        // wrapping around. Count 4 with 17 and 9 levels gives quality min(4, 8) = 4; with 1 level
        // it gives 0.
        const uint32 levels = std::min(answer.colorLevels, answer.depthLevels);
        if (answer.answered && levels != 0 && answer.count <= maxCount)
        {
            chosen.count = answer.count;
            chosen.quality = std::min(answer.count, levels - 1);
        }
    }
    if (chosen.count == 3 || chosen.count == 0)
    {
        chosen = D3D11MultiSample{};
    }
    return chosen;
}

} // namespace sorv
