#pragma once
// Decoding by content from a reader, for every format that decodes from
// one: WAV, Ogg Vorbis, Ogg Opus and, when libmpg123 is present, MP3.

#include "engine/audio/SoundDamage.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"

namespace sorv {

// True for the formats DecodeAudio cannot decode: AAC, WMA, and MP3
// without libmpg123. Those go to the media component by path.
bool NeedsMediaComponent(AudioFormat format);
// Empty for unrecognised content and for the formats above. A damaged file
// keeps what decoded, and damage (when given) says what was lost.
Wave DecodeAudio(IReader& reader, AudioFormat format, SoundDamage* damage = nullptr);

} // namespace sorv
