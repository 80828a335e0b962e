#pragma once
// The 16-bit WAV a save converts from, written to a name that must be new:
// a file or link already there is never written through.

#include "engine/audio/Wave.hpp"

namespace sorv {

enum class TemporaryWave
{
    Written,
    // The name exists already: nothing was made, and nothing is to remove.
    NameTaken,
    // The file was made but not completely written; the caller removes it.
    WriteFailed,
};

TemporaryWave WriteTemporaryWave(const Wave& wave, const FilePath& path);

} // namespace sorv
