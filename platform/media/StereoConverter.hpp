#pragma once
// Converts decoded frames of any layout, sample format and rate into
// interleaved 16-bit stereo at one fixed rate. A frame whose format differs
// from the last one's rebuilds the resampler (after draining the old one),
// so a stream that changes format goes on in the first format.

#include "platform/media/MediaObjects.hpp"

#include <cstdint>
#include <vector>

namespace sorv::platform::media {

class StereoConverter
{
public:
    explicit StereoConverter(int outputRate) : m_outputRate(outputRate) {}

    // The frame's samples as stereo frames in out (replacing its content);
    // false when the resampler could not be made or run.
    [[nodiscard]] bool convert(const AVFrame& frame, std::vector<std::int16_t>& out);
    // What the resampler still holds.
    [[nodiscard]] bool drain(std::vector<std::int16_t>& out);

private:
    bool matches(const AVFrame& frame) const;
    [[nodiscard]] bool configure(const AVFrame& frame);
    [[nodiscard]] bool run(const uint8_t* const* input, int count, std::vector<std::int16_t>& out);

    int m_outputRate;
    ResamplerPtr m_resampler;
    ChannelLayout m_inputLayout;
    int m_inputFormat = -1;
    int m_inputRate = 0;
    bool m_mono = false;
    std::vector<std::int16_t> m_monoBuffer;
};

} // namespace sorv::platform::media
