/*
 * Writes a still image as a GIF of one frame without looping, by taking a GIFFrameEncoder through
 * begin, writeFrame and end.
 */
#include "engine/image/GIFCodec.hpp"
#include "engine/image/GIFFrameEncoder.hpp"
#include "engine/image/ImageFileWriting.hpp"

namespace sorv {

namespace {

constexpr int32 SingleFrameMode = 1;
constexpr int32 SingleFrameDepth = 8;

} // namespace

bool EncodeGIF(const Image& image, IWriter& writer)
{
    if (image.isEmpty())
    {
        return false;
    }
    GIFFrameEncoder encoder;
    const bool begun = encoder.begin(writer, image.width(), image.height(), false);
    // The encoder reads four bytes a pixel as red, green, blue and alpha, so Color must be laid
    // out that way.
    const bool written = begun && encoder.writeFrame(reinterpret_cast<const uint8*>(image.data()), image.width(),
                                                     image.height(), 0, SingleFrameMode, SingleFrameDepth, false);
    // end() stands first so that it runs even when the frame failed.
    return encoder.end() && written;
}

bool EncodeGIF(const Image& image, const FilePath& path)
{
    return !image.isEmpty() && imageImpl::WriteImageFile(path, [&](IWriter& w) { return EncodeGIF(image, w); });
}

} // namespace sorv
