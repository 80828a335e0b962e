/*
 * Turns fractional source positions into samples by weighting the 24 frames around each one. The
 * weights come from a table that is built on first use, with a row for each of Phases steps
 * between two frames and slopes for the places in between. ResampleBandLimited picks the loop:
 * steps above 1 go to ResampleStretched, the others to ResampleRows for one or two channels.
 * ResampleSourceFrames tells the caller how many rows to supply beforehand, since the loops check
 * no bounds on the source.
 */
#include "platform/audio/Interpolation.hpp"

#include "platform/audio/ResampleKernel.hpp"
#include "platform/audio/StretchedInterpolation.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorv::platform::audio {

namespace {

using namespace resample;

// 24 taps, handled as six vectors of four.
constexpr std::uint32_t Taps = 2 * KernelHalfWidth;
constexpr std::uint32_t TapVectors = Taps / 4;

struct alignas(16) PhaseRow
{
    std::array<float, Taps> weights;
    // Towards the next phase's weights.
    std::array<float, Taps> slopes;
};

using PhaseTable = std::array<PhaseRow, Phases>;

// Tap 11 lies on floor(position) itself, so at t = 0 its kernel argument is 0, and tap 12 is the
// frame after it.
std::array<double, Taps> WeightsAt(double t)
{
    std::array<double, Taps> weights{};
    double sum = 0.0;
    for (std::uint32_t j = 0; j < Taps; ++j)
    {
        // Tap j is the frame at floor(position) + j − (KernelHalfWidth − 1).
        weights[j] = Kernel(t - (static_cast<double>(j) - (KernelHalfWidth - 1)));
        sum += weights[j];
    }
    // Each phase passes a constant through unchanged.
    for (double& w : weights)
    {
        w /= sum;
    }
    return weights;
}

// The static local is built by the first caller while others wait, so any thread may ask for it.
const PhaseTable& Table()
{
    static const PhaseTable table = []
    {
        PhaseTable made{};
        std::array<double, Taps> next = WeightsAt(0.0);
        for (std::uint32_t p = 0; p < Phases; ++p)
        {
            const std::array<double, Taps> here = next;
            // Each row's end is the next row's start, so it is computed once. The last row slopes
            // towards t = 1, which spares the lookup a wrap to the following frame.
            next = WeightsAt(static_cast<double>(p + 1) / Phases);
            for (std::uint32_t j = 0; j < Taps; ++j)
            {
                made[p].weights[j] = static_cast<float>(here[j]);
                made[p].slopes[j] = static_cast<float>(next[j] - here[j]);
            }
        }
        return made;
    }();
    return table;
}

// The weights at fraction t, as TapVectors vectors.
void WeightsFor(const PhaseTable& table, float t, Float4* weights)
{
    const float phase = t * Phases;
    // A fraction just below 1 can round to 1.0f. The limit then picks the last row with along = 1,
    // which gives the weights of t = 1 instead of reading past the table.
    const auto p = std::min(static_cast<std::uint32_t>(phase), Phases - 1);
    const float along = phase - static_cast<float>(p);
    const PhaseRow& row = table[p];
    for (std::uint32_t v = 0; v < TapVectors; ++v)
    {
        Float4 w;
        Float4 s;
        std::memcpy(&w, row.weights.data() + 4 * v, sizeof w);
        std::memcpy(&s, row.slopes.data() + 4 * v, sizeof s);
        weights[v] = w + along * s;
    }
}

// One loop per channel count, so that the frame's channels unroll.
template <std::uint32_t Channels>
void ResampleRows(const float* source, double start, double step, std::uint64_t available, float* out,
                  std::uint32_t frames)
{
    if (frames == 0)
    {
        return;
    }
    const std::uint32_t sounding = SoundingFrames(start, step, available, frames);
    const PhaseTable& table = Table();
    for (std::uint32_t k = 0; k < sounding; ++k)
    {
        // Multiplied out from k rather than summed step by step, so rounding errors do not build
        // up over a pass. The cast below equals floor because positions are not negative.
        const double position = start + static_cast<double>(k) * step;
        const auto index = static_cast<std::int64_t>(position);
        Float4 weights[TapVectors];
        WeightsFor(table, static_cast<float>(position - static_cast<double>(index)), weights);
        // The first tap's frame sits at source row index.
        const float* taps = source + index * Channels;
        float* frame = out + static_cast<std::size_t>(k) * Channels;
        if constexpr (Channels == 1)
        {
            Float4 acc{};
            for (std::uint32_t v = 0; v < TapVectors; ++v)
            {
                Float4 x;
                std::memcpy(&x, taps + 4 * v, sizeof x);
                acc += weights[v] * x;
            }
            frame[0] = Sum(acc);
        }
        else
        {
            // Two frames a vector: left, right, left, right.
            Float4 acc{};
            for (std::uint32_t v = 0; v < TapVectors; ++v)
            {
                Float4 first;
                Float4 second;
                std::memcpy(&first, taps + 8 * v, sizeof first);
                std::memcpy(&second, taps + 8 * v + 4, sizeof second);
                // Each weight is doubled so that it meets both the left and the right sample of
                // its frame.
                acc += __builtin_shufflevector(weights[v], weights[v], 0, 0, 1, 1) * first;
                acc += __builtin_shufflevector(weights[v], weights[v], 2, 2, 3, 3) * second;
            }
            frame[0] = acc[0] + acc[2];
            frame[1] = acc[1] + acc[3];
        }
    }
    // The caller's buffer may hold an earlier pass, so the frames without source are cleared
    // explicitly.
    std::fill(out + static_cast<std::size_t>(sounding) * Channels, out + static_cast<std::size_t>(frames) * Channels,
              0.0f);
}

} // namespace

std::uint32_t KernelHalfWidthFor(double step)
{
    return step <= 1.0 ? KernelHalfWidth : StretchedHalfWidthFor(step);
}

std::uint32_t ResampleHistoryFramesFor(double step)
{
    return KernelHalfWidthFor(step) - 1;
}

void ResampleBandLimited(const float* source, std::uint32_t channels, double start, double step,
                         std::uint64_t available, float* out, std::uint32_t frames)
{
    // A step of exactly 1 stays with the table; a channel count other than 2 is read as mono.
    if (step > 1.0)
    {
        ResampleStretched(source, channels, start, step, available, out, frames);
    }
    else if (channels == 2)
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
    // From 0 at step 1, 480 frames end at position 479 and need 479 + 11 + 12 + 1 = 503 rows.
    const double last = start + static_cast<double>(frames - 1) * step;
    // Rows −ResampleHistoryFramesFor(step) .. floor(last) + KernelHalfWidthFor(step).
    return static_cast<std::uint64_t>(std::floor(last)) + ResampleHistoryFramesFor(step) + KernelHalfWidthFor(step) + 1;
}

} // namespace sorv::platform::audio
