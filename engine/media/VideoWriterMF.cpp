/*
 * Takes a video file from open to close for an encoder of the media service. A successful open
 * leaves m_encoder writing through m_output into m_file, with m_open true until close. Frames then
 * go in by rising index, and close lets the encoder finish before the file itself is closed. Where
 * the encoder cannot be made or cannot finish, the file is discarded instead.
 */
#include "engine/media/VideoWriterMF.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"

namespace sorv {

namespace media = platform::media;

namespace {

media::VideoCodec EncodedCodecOf(int32 index)
{
    switch (index)
    {
    case 8:
        return media::VideoCodec::WindowsMedia1;
    case 9:
        return media::VideoCodec::WindowsMedia2;
    case 10:
        return media::VideoCodec::WindowsMedia3;
    case 11:
        return media::VideoCodec::WindowsMediaAdvanced;
    // Index 7 lands here, and so does any number without a case of its own.
    default:
        return media::VideoCodec::H264;
    }
}

} // namespace

int64 VideoWriterMF::BitRate(const Point& size, int32 scale, int32 rate)
{
    // The quotient is truncated before the products are taken, which are 64-bit. For 30000 / 1001
    // at 640 × 480 that is 29 × 480 × 640 = 8908800; a rate below the scale gives 0.
    return static_cast<int64>(static_cast<double>(rate) / static_cast<double>(scale)) * size.y * size.x;
}

Optional<media::VideoContainer> VideoWriterMF::ContainerOf(const FilePath& path)
{
    const String extension = FileSystem::Extension(path);
    if (extension == u"mp4")
    {
        return media::VideoContainer::MP4;
    }
    if (extension == u"mov")
    {
        return media::VideoContainer::QuickTime;
    }
    if (extension == u"wmv" || extension == u"asf")
    {
        return media::VideoContainer::ASF;
    }
    return {};
}

bool VideoWriterMF::open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate)
{
    // A file still open is finished first, even if the new arguments are then refused.
    close();
    if (scale < 1 || rate < 1 || size.x < 1 || size.y < 1)
    {
        return false;
    }
    // Nothing is made, not even the file, without the library.
    if (!m_service || !m_service->startUp || !m_service->startUp())
    {
        Logger::Write(LogLevel::Fail, u"failed: MFStartup()");
        return false;
    }
    const Optional<String> failure = openEncoder(path, size, codec, scale, rate);
    if (failure.hasValue())
    {
        Logger::Write(LogLevel::Fail, u"failed: initializeSinkWriter()");
        Logger::Write(LogLevel::Fail, failure.value());
        return false;
    }
    m_size = size;
    m_nextIndex = 0;
    m_open = true;
    return true;
}

Optional<String> VideoWriterMF::openEncoder(const FilePath& path, const Point& size, int32 codec, int32 scale,
                                            int32 rate)
{
    const Optional<media::VideoContainer> container = ContainerOf(path);
    if (!container.hasValue())
    {
        return String(u"動画ファイルの拡張子に対応する形式がありません: " + path);
    }
    if (!m_file.open(path, OpenMode::Replace))
    {
        return String(u"動画ファイルを作成できません: " + path);
    }
    const media::VideoEncoderSettings settings{
        EncodedCodecOf(codec), container.value(), size.x, size.y, scale, rate, BitRate(size, scale, rate)};
    media::OpenedVideoEncoder opened = m_service->openVideoEncoder(settings, m_output);
    m_encoder = std::move(opened.encoder);
    if (m_encoder)
    {
        return {};
    }
    // m_open is still false, so a later close would return before it reached the file; it has to
    // be given up here.
    m_file.discard();
    switch (opened.status)
    {
    case media::VideoEncoderStatus::NoEncoder:
        return String(u"このコーデックのエンコーダーはこの環境にありません。");
    case media::VideoEncoderStatus::ContainerRefused:
        return String(u"このコーデックはこの形式の動画ファイルに格納できません。");
    default:
        return String(u"動画のエンコーダーを初期化できません。");
    }
}

bool VideoWriterMF::close()
{
    if (!m_open)
    {
        return false;
    }
    // Cleared first, so a second close, such as the destructor's, returns false before it reaches
    // the encoder that is reset below.
    m_open = false;
    const bool finished = m_encoder->finish();
    m_encoder.reset();
    if (!finished)
    {
        m_file.discard();
        return false;
    }
    return m_file.close();
}

bool VideoWriterMF::writeFrame(const Image& image, int64 frameIndex)
{
    // Indices may leave gaps but not go back: after frame 4, 8 is taken and 4 is refused.
    if (!m_open || image.isEmpty() || static_cast<int32>(image.width()) != m_size.x ||
        static_cast<int32>(image.height()) != m_size.y || frameIndex < m_nextIndex)
    {
        return false;
    }
    if (!m_encoder->writeFrame(PixelsOf(image), frameIndex))
    {
        return false;
    }
    m_nextIndex = frameIndex + 1;
    return true;
}

} // namespace sorv
