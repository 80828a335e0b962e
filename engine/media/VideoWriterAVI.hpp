#pragma once
// Codec indices 0 to 6: an AVI file of our own (AVIFileWriter). "DIB "
// stores 24-bit bottom-up rows as they are and "msvc" (0 to 3) is our own
// MicrosoftVideo1Encoder, neither needing a library; "iyuv" and "cvid" are
// encoded frame by frame through the media layer.

#include "engine/core/BinaryWriter.hpp"
#include "engine/media/AVIFileWriter.hpp"
#include "engine/media/MicrosoftVideo1Encoder.hpp"
#include "engine/media/VideoWriterBackEnd.hpp"
#include "platform/media/MediaService.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace sorv {

class VideoWriterAVI final : public VideoWriterBackEnd
{
public:
    // service may be null: then "iyuv" and "cvid" do not open.
    explicit VideoWriterAVI(const platform::media::MediaService* service) : m_service(service) {}
    ~VideoWriterAVI() override { close(); }

    [[nodiscard]] bool open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate) override;
    bool close() override;
    bool isOpened() const override { return m_open; }
    Point size() const override { return m_size; }
    bool writeFrame(const Image& image, int64 frameIndex) override;
    int64 nextFrameIndex() const override { return m_nextIndex; }

    // The 24-bit row padded to 4 bytes.
    static int32 RowStride(int32 width) { return (width * 24 + 31) / 32 * 4; }

private:
    bool writeUncompressed(const Image& image);

    const platform::media::MediaService* m_service;
    BinaryWriter m_file;
    AVIFileWriter m_avi;
    std::unique_ptr<platform::media::FrameEncoder> m_encoder;
    std::optional<MicrosoftVideo1Encoder> m_video1;
    platform::media::FramePacket m_packet;
    Point m_size;
    int64 m_nextIndex = 0;
    int32 m_stride = 0;
    std::vector<uint8> m_frame;
    bool m_open = false;
};

} // namespace sorv
