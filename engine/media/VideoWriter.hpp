#pragma once
// A video file written from Image frames, a handle that copies share.
// Codec indices 0 to 6 write AVI files of our own (VideoWriterAVI), 7 and
// above encode through the media layer into a container chosen by the
// file's extension (VideoWriterMF). The file replaces an old one of its name
// when it is closed complete.
//
//   0-3  "msvc" Microsoft Video 1     7, 12+  H.264 (libx264)
//   4    "iyuv" planar YUV 4:2:0      8, 9    Windows Media Video 7, 8
//   5    "cvid" Cinepak               10, 11  Windows Media Video 9 and VC-1:
//   6    "DIB " uncompressed                  no encoder here, open fails

#include "engine/core/FilePath.hpp"
#include "engine/core/Point.hpp"
#include "engine/image/Image.hpp"

#include <memory>

namespace sorv {

class VideoWriter
{
public:
    // Empty: no back end.
    VideoWriter();
    VideoWriter(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate);

    // Frames per second = rate / scale. Closes what was open first.
    [[nodiscard]] bool open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate);
    // True when a file was open and everything reached it.
    bool close();
    bool isOpened() const;
    // The frame size given to open; 0 × 0 without a back end.
    Point size() const;
    // False for a frame of another size, or when nothing is open. Takes the
    // slot after the last frame written.
    bool writeFrame(const Image& image);
    // The frame shown from frameIndex × scale / rate seconds on, so that
    // slots left out hold the frame before them. False, with nothing
    // written, for a slot not after the last one written; an AVI file takes
    // only the next slot.
    bool writeFrame(const Image& image, int64 frameIndex);
    // The slot after the last frame written; 0 before the first.
    int64 nextFrameIndex() const;

    class CVideoWriter;

private:
    std::shared_ptr<CVideoWriter> m_impl;
};

} // namespace sorv
