#pragma once
// AVIOContexts over our byte sources and sinks (read, write, seek and the
// size query), and input contexts opened on them alone: only the listed
// demuxers and decoders, and no second file may ever be opened.

#include "platform/media/ByteStreams.hpp"
#include "platform/media/MediaObjects.hpp"

#include <cstddef>
#include <string>

namespace sorv::platform::media {

// The most pixels a decoded picture may have: the engine's images take
// 8192 a side, and a frame of more would only exhaust memory.
inline constexpr const char* MaxPicturePixels = "33554432";
// The largest block the library may allocate at once, set before the first
// input opens. Some containers size one allocation by a length read from
// the file (an AVI's text chunks), which a forged file sets to 4 GB; the
// largest picture takes at most 64 MB a plane (4:4:4 at 16 bits) and 128 MB
// as one RGBA frame.
inline constexpr std::size_t MaxLibraryAllocation = std::size_t{192} << 20;

// The demuxers and decoders an input may use: the common audio formats,
// whose small decoders are fuzzed upstream.
inline constexpr const char* InputFormatWhitelist = "mov,mp4,asf,mp3,aac,wav,flac,ogg";
inline constexpr const char* InputCodecWhitelist =
    "aac,mp3,mp3float,wmav1,wmav2,wmapro,pcm_u8,pcm_s16le,pcm_s24le,pcm_s32le,pcm_f32le,pcm_alaw,pcm_mulaw,adpcm_ms,"
    "adpcm_ima_wav,flac,alac,vorbis,opus";
// What playback may use besides: video in AVI, MP4/MOV and ASF, with the
// pictures and sounds of cameras and capture programs.
inline constexpr const char* PlaybackFormatWhitelist = "avi,mov,mp4,asf";
inline constexpr const char* PlaybackCodecWhitelist =
    "h264,mpeg4,wmv1,wmv2,wmv3,vc1,msvideo1,cinepak,rawvideo,mjpeg,aac,mp3,mp3float,wmav1,wmav2,wmapro,pcm_s16le,"
    "pcm_u8,pcm_s16be,pcm_s24le,adpcm_ms,adpcm_ima_wav";

IOContextPtr MakeInputIO(ByteInput& input);
IOContextPtr MakeOutputIO(ByteOutput& output);

// The container opened and its streams probed with one thread per decoder;
// null when it is not one of the listed formats or cannot be read. A
// listed format whose headers cannot be read is damaged: damage, when
// given, then says why.
InputContextPtr OpenInput(AVIOContext* io, const char* formats = InputFormatWhitelist,
                          const char* codecs = InputCodecWhitelist, std::string* damage = nullptr);

// What failed, with the library's text for its error code in brackets.
std::string FailureText(const char* what, int error);

} // namespace sorv::platform::media
