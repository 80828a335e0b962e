#pragma once
// The media layer's service from its own module, opened on the first call
// that needs the library, so that a run that never decodes or saves maps no
// FFmpeg. The log sink given before then is applied when the module opens.

#include "platform/media/MediaService.hpp"
#include "platform/system/OwnModuleLink.hpp"

#include <mutex>
#include <string>

namespace sorv::platform::media {

// The module that holds the library's code (platform/media/CMakeLists.txt).
inline constexpr char MediaModuleFile[] = "libsorv_media.so";

// One module's table, opened once per process on the first call that needs
// it. When it cannot be opened, each call gives the failure its caller
// already handles, and the reason goes once to the load-failure sink.
class MediaModule
{
public:
    explicit MediaModule(const char* fileName);
    MediaModule(const MediaModule&) = delete;
    MediaModule& operator=(const MediaModule&) = delete;

    void routeLog(LogSink sink);
    void routeLoadFailure(LogSink sink);
    DecodeResult decodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink);
    std::optional<MediaTags> readTags(ByteInput& input);
    EncoderInfo queryEncoder(const std::string& name);
    bool hasMuxer(const std::string& name);
    EncodeStatus encodeAudio(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output);
    std::unique_ptr<PlaybackSession> openPlayback(ByteInput& input);
    OpenedVideoEncoder openVideoEncoder(const VideoEncoderSettings& settings, ByteOutput& output);
    std::unique_ptr<FrameEncoder> openFrameEncoder(const FrameEncoderSettings& settings);
    bool startUp();

private:
    // Hands the remembered sinks on once the module opened (or not).
    void opened(const MediaService* service, const std::string& error);

    // Guards the sinks against a sink given while the module opens.
    std::mutex m_sinks;
    bool m_logRouted = false;
    LogSink m_logSink = nullptr;
    LogSink m_loadFailureSink = nullptr;
    OwnModuleLink<MediaService> m_module;
};

// The table whose entries open the module ModuleFile (a file of the module
// folder) on first use and forward to it; one per module and process.
template <const char* ModuleFile> const MediaService& OnDemandMediaService()
{
    static MediaModule module(ModuleFile);
    static const MediaService service{
        [](LogSink sink) { module.routeLog(sink); },
        [](ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
        { return module.decodeAudio(input, minRate, maxRate, sink); },
        [](ByteInput& input) { return module.readTags(input); },
        [](const std::string& name) { return module.queryEncoder(name); },
        [](const std::string& name) { return module.hasMuxer(name); },
        [](const PcmInput& input, const EncodeSettings& settings, ByteOutput& output)
        { return module.encodeAudio(input, settings, output); },
        [](ByteInput& input) { return module.openPlayback(input); },
        [](const VideoEncoderSettings& settings, ByteOutput& output)
        { return module.openVideoEncoder(settings, output); },
        [](const FrameEncoderSettings& settings) { return module.openFrameEncoder(settings); },
        [](LogSink sink) { module.routeLoadFailure(sink); },
        [] { return module.startUp(); },
    };
    return service;
}

// The engine's table: the media module's, opened on first use.
const MediaService& ModuleMediaService();

} // namespace sorv::platform::media
