#pragma once
// The transport display's pure parts: the "music-time" text and the seek
// slider's value for a song position.

#include "engine/core/String.hpp"

namespace fumenta {

// "m:ss / m:ss" of the position and the length, each truncated to whole
// seconds: minutes without leading zeros, seconds padded to two digits. A
// negative or non-finite time shows as 0.
sorv::String TransportText(double positionSeconds, double lengthSeconds);

// position / length for the seek slider, within 0..1; 0 for a song without
// length.
double SeekFraction(double positionSeconds, double lengthSeconds);

} // namespace fumenta
