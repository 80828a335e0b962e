#pragma once
// The engine's in-memory audio: 16-bit stereo frames with a sampling rate.
// An empty Wave is the engine-wide sign of a failed load.

#include "engine/audio/AudioFormat.hpp"
#include "engine/audio/WaveSample.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"

#include <functional>

namespace sorv {

class Wave
{
public:
    static constexpr uint32 DefaultSamplingRate = 44100;
    static constexpr uint32 MinSamplingRate = 4000;
    static constexpr uint32 MaxSamplingRate = 192000;

    Wave() = default;
    // Silence. A count that cannot be allocated gives an empty Wave.
    explicit Wave(uint32 count, uint32 rate = DefaultSamplingRate);
    // Frame i holds generator(i / clamped rate) in both channels, scaled by
    // 32767, truncated and saturated (NaN gives 0). An empty generator
    // throws std::bad_function_call.
    Wave(uint32 count, const std::function<double(double)>& generator, uint32 rate);
    // count = clamped rate x seconds; NaN, negative or counts beyond 32 bits
    // give an empty Wave.
    Wave(double seconds, const std::function<double(double)>& generator, uint32 rate);
    explicit Wave(const FilePath& path);

    static uint32 ClampSamplingRate(uint32 rate);

    // Picks the decoder by content; the extension plays no part.
    static Wave Load(const FilePath& path);
    // Picks the encoder by format, else by extension. The file replaces an
    // old one only when it was written completely.
    [[nodiscard]] bool save(const FilePath& path, AudioFormat format = AudioFormat::Unspecified) const;

    bool isEmpty() const { return samples.empty(); }
    std::size_t size() const { return samples.size(); }
    // No frames (the storage stays allocated), rate back to 44100.
    void clear();
    void reserve(uint32 count) { samples.reserve(count); }
    void resize(uint32 count, WaveSample fill = {}) { samples.resize(count, fill); }
    // Stores the rate clamped to 4000..192000 and returns it.
    uint32 setSamplingRate(uint32 rate);
    // Every frame becomes the float (left + right) / 65536, in place; the
    // Wave is not used as 16-bit stereo afterwards.
    void convertToMonoFloat();

    Array<WaveSample> samples;
    uint32 samplingRate = DefaultSamplingRate;
};

// A generator value (nominally -1..1) as a sample: truncated, saturated,
// NaN as 0.
int16 ToSampleValue(double value);

} // namespace sorv
