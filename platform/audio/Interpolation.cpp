#include "platform/audio/Interpolation.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorv::platform::audio {

namespace {

using Float4 = float __attribute__((vector_size(16)));

// One loop per channel count, so that the frame's channels unroll.
template <std::uint32_t Channels>
void ResampleRows(const float* source, double start, double step, std::uint64_t available, float* out,
                  std::uint32_t frames)
{
    if (frames == 0)
    {
        return;
    }
    // Frames whose position lies before `available`; the rest are silent.
    std::uint32_t sounding = frames;
    if (start + static_cast<double>(frames - 1) * step >= static_cast<double>(available))
    {
        sounding = static_cast<std::uint32_t>(
            std::min<double>(frames, std::ceil((static_cast<double>(available) - start) / step)));
        while (sounding > 0 && start + static_cast<double>(sounding - 1) * step >= static_cast<double>(available))
        {
            --sounding;
        }
    }
    // Four lanes at a time: two stereo frames or four mono ones, each lane
    // through the same curve as InterpolateCubic.
    constexpr std::uint32_t PerVector = 4 / Channels;
    std::uint32_t k = 0;
    for (; k + PerVector <= sounding; k += PerVector)
    {
        Float4 p0, p1, p2, p3, t;
        for (std::uint32_t j = 0; j < PerVector; ++j)
        {
            const double position = start + static_cast<double>(k + j) * step;
            const auto index = static_cast<std::int64_t>(position);
            const auto fraction = static_cast<float>(position - static_cast<double>(index));
            // Frame index - 1 sits at source row index.
            const float* p = source + index * Channels;
            for (std::uint32_t c = 0; c < Channels; ++c)
            {
                const std::uint32_t lane = j * Channels + c;
                p0[lane] = p[c];
                p1[lane] = p[Channels + c];
                p2[lane] = p[2 * Channels + c];
                p3[lane] = p[3 * Channels + c];
                t[lane] = fraction;
            }
        }
        const Float4 a = 0.5f * (p2 - p0);
        const Float4 b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const Float4 c = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
        const Float4 r = p1 + t * (a + t * (b + t * c));
        std::memcpy(out + static_cast<std::size_t>(k) * Channels, &r, sizeof r);
    }
    for (; k < sounding; ++k)
    {
        const double position = start + static_cast<double>(k) * step;
        const auto index = static_cast<std::int64_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        const float* p = source + index * Channels;
        float* frame = out + static_cast<std::size_t>(k) * Channels;
        for (std::uint32_t c = 0; c < Channels; ++c)
        {
            frame[c] = InterpolateCubic(p[c], p[Channels + c], p[2 * Channels + c], p[3 * Channels + c], fraction);
        }
    }
    std::fill(out + static_cast<std::size_t>(sounding) * Channels, out + static_cast<std::size_t>(frames) * Channels,
              0.0f);
}

} // namespace

void ResampleCubic(const float* source, std::uint32_t channels, double start, double step, std::uint64_t available,
                   float* out, std::uint32_t frames)
{
    if (channels == 2)
    {
        ResampleRows<2>(source, start, step, available, out, frames);
    }
    else
    {
        ResampleRows<1>(source, start, step, available, out, frames);
    }
}

std::uint64_t ResampleSourceFrames(double start, double step, std::uint32_t frames)
{
    if (frames == 0)
    {
        return 0;
    }
    const double last = start + static_cast<double>(frames - 1) * step;
    // Rows -1 .. floor(last) + 2.
    return static_cast<std::uint64_t>(std::floor(last)) + 4;
}

} // namespace sorv::platform::audio
