#pragma once
// Ogg Opus: reading through opusfile (always stereo at 48000), writing
// through the multistream encoder with our own page logic.

#include "engine/audio/SoundDamage.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"

namespace sorv {

// The coding rate for a Wave's rate: 48000, 24000, 16000, 12000 or 8000.
uint32 OpusCodingRate(uint32 waveRate);

// Every frame decoded before a failure; empty when nothing decoded.
Wave DecodeOpus(IReader& reader, SoundDamage* damage = nullptr);
// kbps clamped to 6..256. A Wave whose rate is not a coding rate is
// resampled by the mixer's rate converter. False for a closed writer, an
// encoder that cannot be set up or fails, and a write that failed.
[[nodiscard]] bool EncodeOpus(const Wave& wave, IWriter& writer, int32 kbps);

} // namespace sorv
