#include "platform/media/OnDemandMediaService.hpp"

#include "platform/system/OwnModule.hpp"

namespace sorv::platform::media {

void MediaModule::open()
{
    std::string error;
    const auto* service = static_cast<const MediaService*>(OpenOwnModule(m_fileName, error));
    std::lock_guard lock(m_sinks);
    m_service = service;
    if (!service)
    {
        if (m_loadFailureSink)
        {
            m_loadFailureSink(error.c_str());
        }
        return;
    }
    if (m_logRouted)
    {
        service->routeLog(m_logSink);
    }
}

const MediaService* MediaModule::opened()
{
    std::call_once(m_opening, [this] { open(); });
    // Written once inside call_once, which orders it before every return.
    return m_service;
}

void MediaModule::routeLog(LogSink sink)
{
    // Remembered only: the module opens when the library is needed.
    std::lock_guard lock(m_sinks);
    m_logRouted = true;
    m_logSink = sink;
    if (m_service)
    {
        m_service->routeLog(sink);
    }
}

void MediaModule::routeLoadFailure(LogSink sink)
{
    std::lock_guard lock(m_sinks);
    m_loadFailureSink = sink;
}

DecodeResult MediaModule::decodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
{
    const MediaService* service = opened();
    return service ? service->decodeAudio(input, minRate, maxRate, sink) : DecodeResult{DecodeStatus::NotAContainer};
}

std::optional<MediaTags> MediaModule::readTags(ByteInput& input)
{
    const MediaService* service = opened();
    return service ? service->readTags(input) : std::nullopt;
}

EncoderInfo MediaModule::queryEncoder(const std::string& name)
{
    const MediaService* service = opened();
    return service ? service->queryEncoder(name) : EncoderInfo{};
}

bool MediaModule::hasMuxer(const std::string& name)
{
    const MediaService* service = opened();
    return service && service->hasMuxer(name);
}

EncodeStatus MediaModule::encodeAudio(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output)
{
    const MediaService* service = opened();
    return service ? service->encodeAudio(input, settings, output) : EncodeStatus::NoEncoder;
}

const MediaService& ModuleMediaService()
{
    return OnDemandMediaService<MediaModuleFile>();
}

} // namespace sorv::platform::media
