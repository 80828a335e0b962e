// Bytes of a GIF through the decoding of every frame, as the image bridge
// loads animations: each frame must be the whole screen, within the budget.
#include "engine/core/ByteArray.hpp"
#include "engine/image/GIFCodec.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    const sorv::GIFFrames read = sorv::DecodeGIFFrames(reader);
    sorv::uint64 pixels = 0;
    for (const sorv::Image& frame : read.frames)
    {
        const sorv::Image& first = read.frames.front();
        if (frame.isEmpty() || frame.width() != first.width() || frame.height() != first.height() ||
            frame.width() > sorv::Image::MaxSide || frame.height() > sorv::Image::MaxSide)
        {
            std::abort();
        }
        pixels += frame.pixelCount();
    }
    if (pixels > sorv::AnimatedGIFPixelBudget)
    {
        std::abort();
    }
    sorv::ByteArray again(data, static_cast<sorv::int64>(size));
    const sorv::Image first = sorv::DecodeGIF(again);
    if (!read.frames.empty() && first.pixelCount() != read.frames.front().pixelCount())
    {
        std::abort();
    }
    return 0;
}
