#pragma once
// Video files read back through the media layer's playback, and simple
// measures of the frames that came out.

#include "platform/media/VideoFrames.hpp"
#include "tests/media/support/MediaFixtures.hpp"

#include <filesystem>
#include <vector>

namespace sorv::test {

class MemoryInput final : public platform::media::ByteInput
{
public:
    explicit MemoryInput(MediaBytes bytes) : m_bytes(std::move(bytes)) {}
    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }
    std::int64_t position() override { return m_position; }
    bool seek(std::int64_t position) override;
    std::int64_t read(void* buffer, std::int64_t count) override;

private:
    MediaBytes m_bytes;
    std::int64_t m_position = 0;
};

struct ReadBack
{
    bool opened = false;
    platform::media::PlaybackInfo info;
    std::vector<platform::media::VideoFrame> frames;
};

ReadBack ReadVideo(const std::filesystem::path& path);

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// The frame's pixel at x, y.
Rgb PixelAt(const platform::media::VideoFrame& frame, int x, int y);
// The mean of the largest channel difference against the expected colour
// over a rectangle of the frame.
double MeanError(const platform::media::VideoFrame& frame, int x0, int y0, int x1, int y1, Rgb expected);

} // namespace sorv::test
