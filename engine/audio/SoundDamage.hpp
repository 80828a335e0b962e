#pragma once
// The one Warning line for a sound that decoded with parts of it lost: the
// decode keeps what came, and the line says what was passed over and how
// much came of what the file's header declares.

#include "engine/core/IReader.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"

#include <initializer_list>
#include <utility>

namespace sorv {

struct SoundDamage
{
    // What was passed over, in the decoder's words; empty for a whole decode.
    String what;
    double decodedSeconds = 0.0;
    // None when the header gives no length.
    Optional<double> declaredSeconds;

    bool any() const { return !what.isEmpty(); }
};

// Names the file; an empty name stands for data decoded from a reader.
void ReportSoundDamage(const String& file, const SoundDamage& damage);

// Fills damage (when given) for a decode of frames at rate, short of the
// declared frames (none when negative) or with what was passed over.
void NoteSoundDamage(SoundDamage* damage, String what, uint64 frames, int64 declared, uint32 rate);

// The parts that apply, joined: "a, b".
String DamageText(std::initializer_list<std::pair<bool, String>> parts);
String SkippedStretches(unsigned count);

// The reader's last bytes are a whole Ogg page: an Ogg file cut inside its
// last page is not. The reader's position is kept.
bool EndsOnAWholeOggPage(const IReader& reader);

} // namespace sorv
