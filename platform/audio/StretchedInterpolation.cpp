#include "platform/audio/StretchedInterpolation.hpp"

#include "platform/audio/ResampleKernel.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace sorv::platform::audio {

namespace {

using namespace resample;

// Past a step of 1 the kernel is stretched by the step rounded up to a grid
// of StretchGrid stretches a doubling: rounded up, so that its cut-off stays
// at or below the output's half rate; on a grid, so that a ratio that moves
// finds its kernel already made. Up to a stretch of 8 each stretch's kernel
// is tabled by phase like the unstretched one, once per thread on first
// use; beyond it (steps the mixer rarely takes) its taps are read from a
// curve.
constexpr double StretchGrid = 64.0;
constexpr std::uint32_t TabledStretches = 3 * 64; // three doublings: up to 8

// The stretch of a step above 1, as its place on the grid (1 and up).
std::uint32_t StretchIndex(double step)
{
    return static_cast<std::uint32_t>(std::ceil(std::log2(step) * StretchGrid));
}

double StretchOf(std::uint32_t index)
{
    return std::exp2(static_cast<double>(index) / StretchGrid);
}

// Frames each side of a stretched kernel: even, so that its taps fill
// whole vectors.
std::uint32_t StretchedHalfWidth(double stretch)
{
    const auto half = static_cast<std::uint32_t>(std::ceil(KernelHalfWidth * stretch));
    return half + (half & 1u);
}

// The kernel tabled at CurvePoints a frame over ±CurveReach frames (zero
// past its reach; beyond the farthest tap of any stretch, whose half width
// rounds up by less than 2 frames), interpolated linearly: what the
// stretched kernels are read from.
constexpr std::uint32_t CurvePoints = 256;
constexpr std::uint32_t CurveReach = KernelHalfWidth + 2;
constexpr std::uint32_t CurveSize = 2 * CurveReach * CurvePoints + 2;

struct CurvePoint
{
    float value;
    // Towards the next point's value.
    float slope;
};

using KernelCurve = std::array<CurvePoint, CurveSize>;

const KernelCurve& Curve()
{
    static const KernelCurve curve = []
    {
        KernelCurve made{};
        const auto at = [](std::uint32_t i) { return Kernel(static_cast<double>(i) / CurvePoints - CurveReach); };
        double next = at(0);
        for (std::uint32_t i = 0; i < CurveSize; ++i)
        {
            const double here = next;
            next = at(i + 1);
            made[i] = CurvePoint{static_cast<float>(here), static_cast<float>(next - here)};
        }
        return made;
    }();
    return curve;
}

// The kernel at `along` curve points from the curve's start, which lies
// CurveReach of the kernel's frames before its centre.
float CurveAt(const KernelCurve& curve, float along)
{
    const auto point = static_cast<std::uint32_t>(along);
    const CurvePoint& c = curve[point];
    return c.value + (along - static_cast<float>(point)) * c.slope;
}

// Curve points to the first tap of a kernel of stretch and half width half
// at fraction t: tap j, the frame at floor(position) + j − (half − 1), lies
// (t + half − 1 − j) / stretch of the kernel's frames from the position, so
// CurvePoints / stretch points separate two taps.
float FirstTapAlong(double t, double stretch, std::uint32_t half)
{
    return static_cast<float>(((t + (half - 1)) / stretch + CurveReach) * CurvePoints);
}

// A stretched kernel by phase: the same error as the unstretched table's
// with Phases / stretch phases, as the stretched kernel is that much
// smoother.
struct StretchedTable
{
    std::uint32_t phases = 0;
    std::uint32_t taps = 0;
    std::vector<float> weights; // phases rows of taps, each summing to 1
    // Towards the next row's weights (the last row's towards fraction 1).
    std::vector<float> slopes;
};

StretchedTable MakeStretchedTable(double stretch)
{
    const KernelCurve& curve = Curve();
    const std::uint32_t half = StretchedHalfWidth(stretch);
    StretchedTable made;
    made.phases = static_cast<std::uint32_t>(std::ceil(Phases / stretch));
    made.taps = 2 * half;
    const auto spacing = static_cast<float>(CurvePoints / stretch);
    std::vector<double> rows(static_cast<std::size_t>(made.phases + 1) * made.taps);
    for (std::uint32_t p = 0; p <= made.phases; ++p)
    {
        double* row = rows.data() + static_cast<std::size_t>(p) * made.taps;
        const float first = FirstTapAlong(static_cast<double>(p) / made.phases, stretch, half);
        double sum = 0.0;
        for (std::uint32_t j = 0; j < made.taps; ++j)
        {
            row[j] = CurveAt(curve, first - static_cast<float>(j) * spacing);
            sum += row[j];
        }
        for (std::uint32_t j = 0; j < made.taps; ++j)
        {
            row[j] /= sum;
        }
    }
    made.weights.resize(static_cast<std::size_t>(made.phases) * made.taps);
    made.slopes.resize(made.weights.size());
    for (std::size_t i = 0; i < made.weights.size(); ++i)
    {
        made.weights[i] = static_cast<float>(rows[i]);
        made.slopes[i] = static_cast<float>(rows[i + made.taps] - rows[i]);
    }
    return made;
}

// This thread's table of a grid stretch up to 8.
const StretchedTable& StretchedTableOf(std::uint32_t index)
{
    thread_local std::array<std::unique_ptr<const StretchedTable>, TabledStretches + 1> tables;
    std::unique_ptr<const StretchedTable>& table = tables[index];
    if (table == nullptr)
    {
        table = std::make_unique<const StretchedTable>(MakeStretchedTable(StretchOf(index)));
    }
    return *table;
}

// A stretched kernel from its table.
template <std::uint32_t Channels>
void ResampleTabledRows(const StretchedTable& table, const float* source, double start, double step,
                        std::uint64_t available, float* out, std::uint32_t frames)
{
    const std::uint32_t sounding = SoundingFrames(start, step, available, frames);
    const std::uint32_t vectors = table.taps / 4;
    for (std::uint32_t k = 0; k < sounding; ++k)
    {
        const double position = start + static_cast<double>(k) * step;
        const auto index = static_cast<std::int64_t>(position);
        const float phase = static_cast<float>(position - static_cast<double>(index)) * table.phases;
        const auto p = std::min(static_cast<std::uint32_t>(phase), table.phases - 1);
        const float along = phase - static_cast<float>(p);
        const float* weights = table.weights.data() + static_cast<std::size_t>(p) * table.taps;
        const float* slopes = table.slopes.data() + static_cast<std::size_t>(p) * table.taps;
        // The first tap's frame sits at source row index.
        const float* taps = source + index * Channels;
        float* frame = out + static_cast<std::size_t>(k) * Channels;
        Float4 acc{};
        for (std::uint32_t v = 0; v < vectors; ++v)
        {
            Float4 w;
            Float4 s;
            std::memcpy(&w, weights + 4 * v, sizeof w);
            std::memcpy(&s, slopes + 4 * v, sizeof s);
            const Float4 weight = w + along * s;
            if constexpr (Channels == 1)
            {
                Float4 x;
                std::memcpy(&x, taps + 4 * v, sizeof x);
                acc += weight * x;
            }
            else
            {
                Float4 first;
                Float4 second;
                std::memcpy(&first, taps + 8 * v, sizeof first);
                std::memcpy(&second, taps + 8 * v + 4, sizeof second);
                acc += __builtin_shufflevector(weight, weight, 0, 0, 1, 1) * first;
                acc += __builtin_shufflevector(weight, weight, 2, 2, 3, 3) * second;
            }
        }
        if constexpr (Channels == 1)
        {
            frame[0] = Sum(acc);
        }
        else
        {
            frame[0] = acc[0] + acc[2];
            frame[1] = acc[1] + acc[3];
        }
    }
    std::fill(out + static_cast<std::size_t>(sounding) * Channels, out + static_cast<std::size_t>(frames) * Channels,
              0.0f);
}

// A stretched kernel beyond a stretch of 8, its taps read from the curve,
// each output frame's weights divided by their sum.
template <std::uint32_t Channels>
void ResampleCurveRows(double stretch, const float* source, double start, double step, std::uint64_t available,
                       float* out, std::uint32_t frames)
{
    const std::uint32_t sounding = SoundingFrames(start, step, available, frames);
    const KernelCurve& curve = Curve();
    const std::uint32_t half = StretchedHalfWidth(stretch);
    const std::uint32_t taps = 2 * half;
    const auto spacing = static_cast<float>(CurvePoints / stretch);
    for (std::uint32_t k = 0; k < sounding; ++k)
    {
        const double position = start + static_cast<double>(k) * step;
        const auto index = static_cast<std::int64_t>(position);
        const float first = FirstTapAlong(position - static_cast<double>(index), stretch, half);
        const float* rows = source + index * Channels;
        std::array<float, Channels> acc{};
        float sum = 0.0f;
        for (std::uint32_t j = 0; j < taps; ++j)
        {
            const float w = CurveAt(curve, first - static_cast<float>(j) * spacing);
            sum += w;
            for (std::uint32_t ch = 0; ch < Channels; ++ch)
            {
                acc[ch] += w * rows[static_cast<std::size_t>(j) * Channels + ch];
            }
        }
        float* frame = out + static_cast<std::size_t>(k) * Channels;
        for (std::uint32_t ch = 0; ch < Channels; ++ch)
        {
            frame[ch] = acc[ch] / sum;
        }
    }
    std::fill(out + static_cast<std::size_t>(sounding) * Channels, out + static_cast<std::size_t>(frames) * Channels,
              0.0f);
}

template <std::uint32_t Channels>
void ResampleStretchedRows(const float* source, double start, double step, std::uint64_t available, float* out,
                           std::uint32_t frames)
{
    const std::uint32_t index = StretchIndex(step);
    if (index <= TabledStretches)
    {
        ResampleTabledRows<Channels>(StretchedTableOf(index), source, start, step, available, out, frames);
    }
    else
    {
        ResampleCurveRows<Channels>(StretchOf(index), source, start, step, available, out, frames);
    }
}

} // namespace

std::uint32_t StretchedHalfWidthFor(double step)
{
    return StretchedHalfWidth(StretchOf(StretchIndex(step)));
}

void ResampleStretched(const float* source, std::uint32_t channels, double start, double step, std::uint64_t available,
                       float* out, std::uint32_t frames)
{
    if (channels == 2)
    {
        ResampleStretchedRows<2>(source, start, step, available, out, frames);
    }
    else
    {
        ResampleStretchedRows<1>(source, start, step, available, out, frames);
    }
}

} // namespace sorv::platform::audio
