#pragma once
// Whether a decode reached the end of its stream: the length the stream's
// header declares, against what came out, and the last page of an Ogg
// file, which marks the end of its stream when the file is whole (an Ogg
// header declares no length).

#include "platform/media/ByteStreams.hpp"
#include "platform/media/MediaObjects.hpp"

#include <optional>

namespace sorv::platform::media {

// The stream's length in seconds as its header gives it; none when the
// library only estimated it from the bit rate.
std::optional<double> DeclaredSeconds(const AVFormatContext& container, const AVStream& stream);

// Encoders' delay and padding, and headers that count whole codec frames,
// put a good file's decoded length a little short of what it declares;
// anything shorter than that broke off.
bool EndsShortOf(double decodedSeconds, double declaredSeconds);

// The input's last bytes are a whole Ogg page (its checksum right) that
// ends a stream. An input of unknown size passes.
bool OggEndsItsStream(ByteInput& input);

} // namespace sorv::platform::media
