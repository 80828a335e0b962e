#pragma once
// The one Warning line for a sound that decoded with parts of it lost: the
// decode keeps what came, and the line says what was passed over and how
// much came of what the file's header declares.

#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"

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

} // namespace sorv
