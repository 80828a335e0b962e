#pragma once
// Whether a decode reached the end of its stream: the length the stream's
// header declares, against what came out, and the last page of an Ogg
// file, which is whole unless the file was cut (an Ogg header declares no
// length, and a stream rip may lack the end-of-stream page).

#include "platform/media/ByteStreams.hpp"
#include "platform/media/MediaObjects.hpp"

#include <optional>

namespace sorv::platform::media {

// The stream's length in seconds as its header gives it; none when the
// library only estimated it from the bit rate. A PCM WAV's length is its
// data chunk's size, read from the input; a streamed WAV's sizes (0 or
// 0xFFFFFFFF) give none.
std::optional<double> DeclaredSeconds(const AVFormatContext& container, const AVStream& stream, ByteInput& input);

// Encoders' delay and padding, and headers that count whole codec frames,
// put a good file's decoded length a little short of what it declares;
// anything shorter than that broke off.
bool EndsShortOf(double decodedSeconds, double declaredSeconds);

// Whether the container gives the stream's length exactly, so that a decode
// short of it means the data ends early: a WAV's data size, the position
// of an Ogg stream's last page. Frame counts of MP3 and FLAC headers are
// often stale, and are hints only.
bool DeclaresExactLength(const AVFormatContext& container);

// The timestamp (in the stream's time base) where the container ends the
// stream exactly, though the library's demuxer hands on whole packets past
// it: an MP4's edit list, applied by the library only at the start, gives
// the encoder's end padding. None for other containers.
std::optional<std::int64_t> DeclaredEnd(const AVFormatContext& container, const AVStream& stream);

// The input's last bytes are a whole Ogg page (its checksum right). An
// input of unknown size passes.
bool OggEndsOnAWholePage(ByteInput& input);

} // namespace sorv::platform::media
