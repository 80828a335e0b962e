#include "platform/audio/Interpolation.hpp"

#include <cmath>

namespace sorv::platform::audio
{

void ResampleCubic(const float* source, std::uint32_t channels, double start, double step, std::uint64_t available,
                   float* out, std::uint32_t frames)
{
    for (std::uint32_t k = 0; k < frames; ++k)
    {
        const double position = start + static_cast<double>(k) * step;
        const auto index = static_cast<std::uint64_t>(position);
        float* frame = out + static_cast<std::size_t>(k) * channels;
        if (index >= available)
        {
            for (std::uint32_t c = 0; c < channels; ++c)
            {
                frame[c] = 0.0f;
            }
            continue;
        }
        const auto t = static_cast<float>(position - static_cast<double>(index));
        // Frame index - 1 sits at source row index.
        const float* p = source + static_cast<std::size_t>(index) * channels;
        for (std::uint32_t c = 0; c < channels; ++c)
        {
            frame[c] = InterpolateCubic(p[c], p[channels + c], p[2 * channels + c], p[3 * channels + c], t);
        }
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
