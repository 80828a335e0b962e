#pragma once
// The first audio stream of an opened input and a decoder for it, limited
// to the accepted decoders and pinned to one thread.

#include "platform/media/ByteIO.hpp"

namespace sorv::platform::media {

// The index of the first audio stream, or -1.
int FirstAudioStream(const AVFormatContext& input);
// Null when the stream's codec is not an accepted one or will not open.
CodecContextPtr OpenDecoder(const AVStream& stream, const char* codecs = InputCodecWhitelist);

} // namespace sorv::platform::media
