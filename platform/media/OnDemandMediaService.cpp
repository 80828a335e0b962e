/*
 * Forwards each media call to the function table of a module that is opened on demand. A call that
 * needs the library asks m_module for the table and, when it gets null, returns that call's own
 * failure value. The two sink setters only store their sink and never open the module; opened()
 * uses what they stored once the attempt to open has succeeded or failed. The stored sinks are
 * shared between threads and touched only under m_sinks.
 */
#include "platform/media/OnDemandMediaService.hpp"

namespace sorv::platform::media {

// The callback captures this, so the object must stay at its address. m_module is declared last,
// so the mutex and sinks it reaches exist before it and outlive it.
MediaModule::MediaModule(const char* fileName)
    : m_module(fileName, [this](const MediaService* service, const std::string& error) { opened(service, error); })
{
}

void MediaModule::opened(const MediaService* service, const std::string& error)
{
    std::lock_guard lock(m_sinks);
    if (!service)
    {
        if (m_loadFailureSink)
        {
            m_loadFailureSink(error.c_str());
        }
        return;
    }
    // The flag tells a null sink that was asked for, which is passed on, from no request at all.
    if (m_logRouted)
    {
        service->routeLog(m_logSink);
    }
}

void MediaModule::routeLog(LogSink sink)
{
    // Remembered only: the module opens when the library is needed.
    std::lock_guard lock(m_sinks);
    // Flag and sink change under the lock opened() takes, so it never sees one without the other.
    m_logRouted = true;
    m_logSink = sink;
    if (const MediaService* service = m_module.tableIfOpen())
    {
        service->routeLog(sink);
    }
}

void MediaModule::routeLoadFailure(LogSink sink)
{
    std::lock_guard lock(m_sinks);
    m_loadFailureSink = sink;
}

DecodeResult MediaModule::decodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
{
    const MediaService* service = m_module.table();
    return service ? service->decodeAudio(input, minRate, maxRate, sink) : DecodeResult{};
}

std::optional<MediaTags> MediaModule::readTags(ByteInput& input)
{
    const MediaService* service = m_module.table();
    return service ? service->readTags(input) : std::nullopt;
}

EncoderInfo MediaModule::queryEncoder(const std::string& name)
{
    const MediaService* service = m_module.table();
    return service ? service->queryEncoder(name) : EncoderInfo{};
}

bool MediaModule::hasMuxer(const std::string& name)
{
    const MediaService* service = m_module.table();
    return service && service->hasMuxer(name);
}

EncodeStatus MediaModule::encodeAudio(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output)
{
    const MediaService* service = m_module.table();
    return service ? service->encodeAudio(input, settings, output) : EncodeStatus::NoEncoder;
}

// The session's code lives in the module, which must stay mapped as long as the session is used.
std::unique_ptr<PlaybackSession> MediaModule::openPlayback(ByteInput& input)
{
    const MediaService* service = m_module.table();
    return service ? service->openPlayback(input) : nullptr;
}

OpenedVideoEncoder MediaModule::openVideoEncoder(const VideoEncoderSettings& settings, ByteOutput& output)
{
    const MediaService* service = m_module.table();
    return service ? service->openVideoEncoder(settings, output)
                   : OpenedVideoEncoder{nullptr, VideoEncoderStatus::NoEncoder};
}

std::unique_ptr<FrameEncoder> MediaModule::openFrameEncoder(const FrameEncoderSettings& settings)
{
    const MediaService* service = m_module.table();
    return service ? service->openFrameEncoder(settings) : nullptr;
}

bool MediaModule::startUp()
{
    // Asking for the table is what opens the module.
    return m_module.table() != nullptr;
}

const MediaService& ModuleMediaService()
{
    return OnDemandMediaService<MediaModuleFile>();
}

} // namespace sorv::platform::media
