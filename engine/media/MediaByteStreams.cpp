/*
 * Turns the stream's status codes and out-parameters into plain return values, with -1 for a
 * length, position or read that failed.
 */
#include "engine/media/MediaByteStreams.hpp"

#include <algorithm>

namespace sorv {

std::int64_t ReaderStreamInput::size()
{
    uint64 length = 0;
    return m_stream.getLength(&length) == StreamResult::Ok ? static_cast<std::int64_t>(length) : -1;
}

std::int64_t ReaderStreamInput::position()
{
    uint64 at = 0;
    return m_stream.getCurrentPosition(&at) == StreamResult::Ok ? static_cast<std::int64_t>(at) : -1;
}

bool ReaderStreamInput::seek(std::int64_t position)
{
    const std::int64_t length = size();
    // A failed size() is -1, so no position passes; the end itself (position == length) does.
    return position >= 0 && position <= length &&
           m_stream.setCurrentPosition(static_cast<uint64>(position)) == StreamResult::Ok;
}

std::int64_t ReaderStreamInput::read(void* buffer, std::int64_t count)
{
    uint32 got = 0;
    // The stream counts in 32 bits: a negative count becomes 0, a larger one UINT32_MAX.
    const auto asked = static_cast<uint32>(std::clamp<std::int64_t>(count, 0, UINT32_MAX));
    return m_stream.read(buffer, asked, &got) == StreamResult::Ok ? got : -1;
}

} // namespace sorv
