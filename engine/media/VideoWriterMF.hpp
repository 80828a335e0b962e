#pragma once
// Codec indices 7 and above: encoded and muxed by the media layer into the
// container the file's extension names (.mp4, .mov, .wmv or .asf). The bit
// rate is trunc(rate / scale) × width × height; frame k has the time stamp
// k in the time base scale / rate.

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Optional.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "engine/media/VideoWriterBackEnd.hpp"
#include "platform/media/MediaService.hpp"

#include <memory>

namespace sorv {

class VideoWriterMF final : public VideoWriterBackEnd
{
public:
    explicit VideoWriterMF(const platform::media::MediaService* service) : m_service(service) {}
    ~VideoWriterMF() override { close(); }

    [[nodiscard]] bool open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate) override;
    bool close() override;
    bool isOpened() const override { return m_open; }
    Point size() const override { return m_size; }
    bool writeFrame(const Image& image, int64 frameIndex) override;
    int64 nextFrameIndex() const override { return m_nextIndex; }

    static int64 BitRate(const Point& size, int32 scale, int32 rate);
    // The container of a file name's extension; none for any other.
    static Optional<platform::media::VideoContainer> ContainerOf(const FilePath& path);

private:
    // Why it did not open, as one log line; none once it did.
    Optional<String> openEncoder(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate);

    const platform::media::MediaService* m_service;
    BinaryWriter m_file;
    WriterOutput m_output{m_file};
    std::unique_ptr<platform::media::VideoEncoder> m_encoder;
    Point m_size;
    int64 m_nextIndex = 0;
    bool m_open = false;
};

} // namespace sorv
