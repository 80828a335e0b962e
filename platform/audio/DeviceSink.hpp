#pragma once
// The sound device through SDL, asked for float32 stereo at 48000 Hz in
// buffers of 512 frames (another rate is taken as it comes). When no device
// opens, or SDL reports the open one removed, the output goes on in a
// NullSink at the same rate, and the reason (SDL's own error text) is
// reported once through the warning.

#include "platform/audio/AudioSink.hpp"

#include <functional>
#include <memory>
#include <string>

namespace sorv::platform::audio {

constexpr std::uint32_t PreferredDeviceRate = 48000;
constexpr std::uint32_t DeviceBufferFrames = 512;

// Called at most once per sink, on any thread, with what went wrong.
using OutputWarning = std::function<void(const std::string& reason)>;

// ALSA's own messages to stderr are silenced before SDL first opens it.
std::shared_ptr<AudioSink> OpenDeviceSink(OutputWarning warning);

} // namespace sorv::platform::audio
