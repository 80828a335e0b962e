/*
 * Builds and alters the stereo sample array. Each constructor and setter here that takes a rate
 * clamps it, and sizing goes through TryResize, so running out of memory leaves an empty Wave that
 * callers detect by its size.
 */
#include "engine/audio/Wave.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace sorv {

namespace {

// Allocation failures give an empty Wave, never an exception.
bool TryResize(Array<WaveSample>& samples, std::size_t count)
{
    try
    {
        samples.resize(count);
        return true;
    }
    catch (const std::bad_alloc&)
    {
    }
    catch (const std::length_error&)
    {
    }
    // Swapping with a fresh array also gives back any old storage and leaves a size of 0.
    Array<WaveSample>().swap(samples);
    return false;
}

} // namespace

int16 ToSampleValue(double value)
{
    const double scaled = value * 32767.0;
    if (std::isnan(scaled))
    {
        return 0;
    }
    // Clamped before the cast, because converting an out-of-range double to int16 is undefined.
    // 0.5 scales to 16383.5 and becomes 16383.
    return static_cast<int16>(std::clamp(std::trunc(scaled), -32768.0, 32767.0));
}

uint32 Wave::ClampSamplingRate(uint32 rate)
{
    return std::clamp(rate, MinSamplingRate, MaxSamplingRate);
}

Wave::Wave(uint32 count, uint32 rate) : samplingRate(ClampSamplingRate(rate))
{
    TryResize(samples, count);
}

Wave::Wave(uint32 count, const std::function<double(double)>& generator, uint32 rate)
    : samplingRate(ClampSamplingRate(rate))
{
    if (!generator)
    {
        throw std::bad_function_call();
    }
    if (!TryResize(samples, count))
    {
        return;
    }
    const double step = 1.0 / samplingRate;
    for (uint32 i = 0; i < count; ++i)
    {
        // The generator gets the time in seconds, computed from the index each time so that
        // rounding errors do not add up.
        const int16 value = ToSampleValue(generator(i * step));
        samples[i] = {value, value};
    }
}

namespace {

uint32 FrameCount(double seconds, uint32 rate)
{
    const double count = std::trunc(static_cast<double>(rate) * seconds);
    // Written as a negated comparison so that NaN also gives 0 frames.
    if (!(count >= 0.0) || count > static_cast<double>(std::numeric_limits<uint32>::max()))
    {
        return 0;
    }
    return static_cast<uint32>(count);
}

} // namespace

// The count comes from the clamped rate, so the Wave lasts the seconds asked
// for at the rate it plays at.
Wave::Wave(double seconds, const std::function<double(double)>& generator, uint32 rate)
    : Wave(FrameCount(seconds, ClampSamplingRate(rate)), generator, rate)
{
}

Wave::Wave(const FilePath& path) : Wave(Load(path))
{
}

void Wave::clear()
{
    samples.clear();
    samplingRate = DefaultSamplingRate;
}

uint32 Wave::setSamplingRate(uint32 rate)
{
    samplingRate = ClampSamplingRate(rate);
    return samplingRate;
}

void Wave::convertToMonoFloat()
{
    for (WaveSample& frame : samples)
    {
        const float mono = (static_cast<float>(frame.left) + static_cast<float>(frame.right)) * (1.0f / 65536.0f);
        // The float overwrites the frame's two int16 values in place, so left and right mean
        // nothing afterwards and a second call would garble the data. Left 16384 with right 0
        // becomes 0.25.
        std::memcpy(static_cast<void*>(&frame), &mono, sizeof(mono));
    }
}

} // namespace sorv
