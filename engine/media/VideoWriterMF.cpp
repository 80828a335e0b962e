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
    default:
        return media::VideoCodec::H264;
    }
}

} // namespace

int64 VideoWriterMF::BitRate(const Point& size, int32 scale, int32 rate)
{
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
    close();
    if (scale < 1 || rate < 1 || size.x < 1 || size.y < 1)
    {
        return false;
    }
    const Optional<media::VideoContainer> container = ContainerOf(path);
    if (container.hasValue() && m_service && m_file.open(path, OpenMode::Replace))
    {
        const media::VideoEncoderSettings settings{
            EncodedCodecOf(codec), container.value(), size.x, size.y, scale, rate, BitRate(size, scale, rate)};
        m_encoder = m_service->openVideoEncoder(settings, m_output);
        if (!m_encoder)
        {
            m_file.discard();
        }
    }
    if (!m_encoder)
    {
        Logger::Write(LogLevel::Fail, u"failed: initializeSinkWriter()");
        return false;
    }
    m_size = size;
    m_open = true;
    return true;
}

bool VideoWriterMF::close()
{
    if (!m_open)
    {
        return false;
    }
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

bool VideoWriterMF::writeFrame(const Image& image)
{
    if (!m_open || image.isEmpty() || static_cast<int32>(image.width()) != m_size.x ||
        static_cast<int32>(image.height()) != m_size.y)
    {
        return false;
    }
    return m_encoder->writeFrame(PixelsOf(image));
}

} // namespace sorv
