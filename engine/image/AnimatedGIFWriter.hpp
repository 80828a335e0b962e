#pragma once
// Appends frames of one fixed size to a looping GIF file. Copies share one
// writer; the last copy closes an open file. The file is written beside
// its target and takes the old one's place when closed, so a failed
// recording leaves an existing file as it was.

#include "engine/core/FilePath.hpp"
#include "engine/core/Size.hpp"
#include "engine/image/Image.hpp"

#include <memory>

namespace sorv {

class AnimatedGIFWriter
{
public:
    AnimatedGIFWriter();

    // Closes what is open, then opens the file and writes the header for
    // frames of that size. False, and closed, when a side is outside
    // 1..8192 or the file cannot be opened.
    bool open(const FilePath& path, const Size& size);
    bool isOpened() const;
    // The frame size while open, (0, 0) otherwise.
    Size size() const;
    // Frames written since opening.
    int32 frameCount() const;

    // Delay in hundredths of a second. False when closed, for an image of
    // another size, or when writing failed.
    bool writeFrame(const Image& image, uint32 delay);
    // Writes the trailer and closes the file; false when nothing was open or
    // any write failed (the target then stays as it was).
    bool close();

    // On by default: each frame is encoded on its own rather than as the
    // difference from the previous one, and mapped with error diffusion.
    // Both keep their values across close and open.
    void setIndependentFrames(bool independent);
    void setDither(bool dither);

    class CAnimatedGIFWriter;

private:
    std::shared_ptr<CAnimatedGIFWriter> m_impl;
};

} // namespace sorv
