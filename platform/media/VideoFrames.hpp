#pragma once
// Video through the media layer, in types free of the library: frames in and
// out are top-down RGBA (four bytes a pixel, red first), the engine's own
// pixel order. Encoders that take only some sizes get frames padded with
// their last row and column; what they report as their coded size is what a
// container must announce.

#include "platform/media/ByteStreams.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sorv::platform::media {

struct PixelView
{
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    // Bytes from one row to the next.
    std::ptrdiff_t stride = 0;
};

// Encoders of single frames whose packets our own AVI writer stores.
enum class FrameCodec
{
    // "cvid".
    Cinepak,
    // "iyuv": planar YUV 4:2:0, stored as it is.
    PlanarYUV,
};

struct FramePacket
{
    std::vector<std::uint8_t> bytes;
    bool key = false;
};

class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;
    virtual int codedWidth() const = 0;
    virtual int codedHeight() const = 0;
    // The frame must have the size the encoder was opened with. An encoder
    // that holds frames back answers an empty packet for them (none of ours
    // does).
    virtual bool encode(const PixelView& frame, FramePacket& packet) = 0;
};

struct FrameEncoderSettings
{
    FrameCodec codec = FrameCodec::PlanarYUV;
    int width = 0;
    int height = 0;
    // Frames per second = rate / scale.
    int scale = 1;
    int rate = 30;
};

enum class VideoCodec
{
    H264,
    WindowsMedia1,
    WindowsMedia2,
    // No encoder of these is here; opening one fails.
    WindowsMedia3,
    WindowsMediaAdvanced,
};

enum class VideoContainer
{
    MP4,
    QuickTime,
    ASF,
};

struct VideoEncoderSettings
{
    VideoCodec codec = VideoCodec::H264;
    VideoContainer container = VideoContainer::MP4;
    int width = 0;
    int height = 0;
    int scale = 1;
    int rate = 30;
    std::int64_t bitRate = 0;
};

// A video stream encoded and muxed as the frames come, each at the time
// stamp given in the time base scale / rate.
class VideoEncoder
{
public:
    virtual ~VideoEncoder() = default;
    // False, with nothing written, for a stamp not above the last one.
    virtual bool writeFrame(const PixelView& frame, std::int64_t pts) = 0;
    // Drains the encoder and writes the trailer; false when any frame or the
    // trailer could not be written. Once only.
    virtual bool finish() = 0;
};

enum class VideoEncoderStatus
{
    Opened,
    // No encoder of the codec is here (or the library did not load).
    NoEncoder,
    // The container cannot hold the codec (Windows Media in MP4).
    ContainerRefused,
    // The encoder refused the settings, or the output failed.
    Failed,
};

struct OpenedVideoEncoder
{
    // Set only when Opened.
    std::unique_ptr<VideoEncoder> encoder;
    VideoEncoderStatus status = VideoEncoderStatus::Failed;
};

// One opened media file: its streams, and its video frames in order.
struct PlaybackInfo
{
    bool hasVideo = false;
    bool hasAudio = false;
    // Seconds; 0 when unknown.
    double duration = 0;
    int width = 0;
    int height = 0;
    // Of the audio the session hands out (s16 stereo); 0 without audio.
    int audioRate = 0;
};

struct VideoFrame
{
    // Top-down RGBA, width × height × 4 bytes.
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    // Seconds from the start.
    double time = 0;
};

class PlaybackSession
{
public:
    virtual ~PlaybackSession() = default;
    virtual PlaybackInfo info() const = 0;
    // The next video frame; false at the end or on an error.
    virtual bool nextVideoFrame(VideoFrame& frame) = 0;
    // Interleaved s16 stereo at info().audioRate, as it comes, into samples
    // (cleared first); false at the end or without audio.
    virtual bool nextAudio(std::vector<std::int16_t>& samples) = 0;
    // Back to the first frame and sample.
    virtual bool rewind() = 0;
};

// The session reads input as long as it lives.
std::unique_ptr<PlaybackSession> OpenPlayback(ByteInput& input);
std::unique_ptr<FrameEncoder> OpenFrameEncoder(const FrameEncoderSettings& settings);
// Writes through output as long as it lives.
OpenedVideoEncoder OpenVideoEncoder(const VideoEncoderSettings& settings, ByteOutput& output);

} // namespace sorv::platform::media
