/*
 * Loads a video file into memory, plays it through the media service to its last frame, and
 * measures colours in the result. ReadVideo gives the service a MemoryInput to read from; PixelAt
 * and MeanError then work on the frames it kept.
 */
#include "tests/media/support/VideoReadBack.hpp"

#include "platform/media/LinkedMediaService.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sorv::test {

bool MemoryInput::seek(std::int64_t position)
{
    if (position < 0 || position > size())
    {
        return false;
    }
    m_position = position;
    return true;
}

std::int64_t MemoryInput::read(void* buffer, std::int64_t count)
{
    // Cut to what is left, so a read at the end gives 0.
    const std::int64_t taken = std::min(count, size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(taken));
    m_position += taken;
    return taken;
}

ReadBack ReadVideo(const std::filesystem::path& path)
{
    ReadBack back;
    MemoryInput input(ReadMediaFile(path));
    auto session = platform::media::LinkedMediaService().openPlayback(input);
    if (!session)
    {
        // opened stays false, which sets a refused file apart from one without frames.
        return back;
    }
    back.opened = true;
    back.info = session->info();
    platform::media::VideoFrame frame;
    while (session->nextVideoFrame(frame))
    {
        back.frames.push_back(frame);
    }
    return back;
}

Rgb PixelAt(const platform::media::VideoFrame& frame, int x, int y)
{
    const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {p[0], p[1], p[2]};
}

double MeanError(const platform::media::VideoFrame& frame, int x0, int y0, int x1, int y1, Rgb expected)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const Rgb p = PixelAt(frame, x, y);
            // The worst channel counts: differences of 2, 5 and 0 add 5.
            sum += std::max({std::abs(p.r - expected.r), std::abs(p.g - expected.g), std::abs(p.b - expected.b)});
        }
    }
    // x1 and y1 are exclusive, and the rectangle must not be empty.
    return sum / ((x1 - x0) * (y1 - y0));
}

} // namespace sorv::test
