#pragma once
// What the writer's two back ends answer to.

#include "engine/core/FilePath.hpp"
#include "engine/core/Point.hpp"
#include "engine/image/Image.hpp"
#include "platform/media/VideoFrames.hpp"

namespace sorv {

class VideoWriterBackEnd
{
public:
    virtual ~VideoWriterBackEnd() = default;
    [[nodiscard]] virtual bool open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate) = 0;
    virtual bool close() = 0;
    virtual bool isOpened() const = 0;
    virtual Point size() const = 0;
    // The frame at its slot of the frame rate: false, with nothing written,
    // for a slot the back end cannot take.
    virtual bool writeFrame(const Image& image, int64 frameIndex) = 0;
    // The slot after the last written; 0 before the first.
    virtual int64 nextFrameIndex() const = 0;
};

// The image as the media layer takes frames.
inline platform::media::PixelView PixelsOf(const Image& image)
{
    return {reinterpret_cast<const std::uint8_t*>(image.data()), static_cast<int>(image.width()),
            static_cast<int>(image.height()), static_cast<std::ptrdiff_t>(image.width()) * 4};
}

} // namespace sorv
