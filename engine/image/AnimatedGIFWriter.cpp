/*
 * Records images of one fixed size as the frames of an animated GIF. open() readies the file and
 * the encoder, writeFrame() hands each matching image to the encoder, and close() ends the stream
 * before it closes the file. If the stream cannot be begun or ended, the file is discarded. The
 * state sits in a shared implementation, whose destructor closes a recording left open.
 */
#include "engine/image/AnimatedGIFWriter.hpp"

#include "engine/core/BinaryWriter.hpp"
#include "engine/image/GIFFrameEncoder.hpp"

namespace sorv {

namespace {

constexpr int32 DifferenceFrameMode = 2;
constexpr int32 RecordedFrameDepth = 8;

} // namespace

class AnimatedGIFWriter::CAnimatedGIFWriter
{
public:
    ~CAnimatedGIFWriter()
    {
        if (opened)
        {
            close();
        }
    }

    bool close()
    {
        if (!opened)
        {
            return false;
        }
        const bool ended = encoder.end();
        bool closed = false;
        if (ended)
        {
            closed = file.close();
        }
        else
        {
            // A recording whose writes failed does not take the old file's place.
            file.discard();
        }
        // Reset after success and failure alike, so a further close() returns false.
        // independentFrames and dither keep their values for the next recording.
        frameCount = 0;
        opened = false;
        size = {0, 0};
        return ended && closed;
    }

    BinaryWriter file;
    GIFFrameEncoder encoder;
    Size size{0, 0};
    int32 frameCount = 0;
    bool opened = false;
    bool independentFrames = true;
    bool dither = true;
};

AnimatedGIFWriter::AnimatedGIFWriter() : m_impl(std::make_shared<CAnimatedGIFWriter>())
{
}

bool AnimatedGIFWriter::open(const FilePath& path, const Size& size)
{
    CAnimatedGIFWriter& w = *m_impl;
    // Ends a recording still in progress, even if the checks below then refuse the new one.
    w.close();
    if (size.x < 1 || size.y < 1 || size.x > int32(Image::MaxSide) || size.y > int32(Image::MaxSide))
    {
        return false;
    }
    if (!w.file.open(path, OpenMode::Replace))
    {
        return false;
    }
    if (!w.encoder.begin(w.file, static_cast<uint32>(size.x), static_cast<uint32>(size.y), true))
    {
        // opened is still false here, so close() would return without touching the file; it has to
        // be dropped at once.
        w.file.discard();
        return false;
    }
    w.size = size;
    w.frameCount = 0;
    w.opened = true;
    return true;
}

bool AnimatedGIFWriter::isOpened() const
{
    return m_impl->opened;
}

Size AnimatedGIFWriter::size() const
{
    return m_impl->size;
}

int32 AnimatedGIFWriter::frameCount() const
{
    return m_impl->frameCount;
}

bool AnimatedGIFWriter::writeFrame(const Image& image, uint32 delay)
{
    CAnimatedGIFWriter& w = *m_impl;
    if (!w.opened || image.width() != static_cast<uint32>(w.size.x) || image.height() != static_cast<uint32>(w.size.y))
    {
        return false;
    }
    // Read for each frame, so a setting changed midway applies from the next frame on.
    const int32 mode = w.independentFrames ? GIFFrameEncoder::IndependentFrame : DifferenceFrameMode;
    if (!w.encoder.writeFrame(reinterpret_cast<const uint8*>(image.data()), image.width(), image.height(), delay, mode,
                              RecordedFrameDepth, w.dither))
    {
        return false;
    }
    // Counts accepted frames alone; a refused one leaves the recording open.
    ++w.frameCount;
    return true;
}

bool AnimatedGIFWriter::close()
{
    return m_impl->close();
}

void AnimatedGIFWriter::setIndependentFrames(bool independent)
{
    m_impl->independentFrames = independent;
}

void AnimatedGIFWriter::setDither(bool dither)
{
    m_impl->dither = dither;
}

} // namespace sorv
