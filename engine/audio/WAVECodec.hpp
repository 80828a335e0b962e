#pragma once
// RIFF/WAVE: 8, 16 and 24-bit integer or 32-bit float, mono or stereo, in;
// stereo 8-bit, 16-bit or float out.

#include "engine/audio/SoundDamage.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"

namespace sorv {

enum class WAVEFormat : int32
{
    Unsigned8 = 0,
    Signed16 = 1,
    Float32 = 2,
};

// From the reader's position; empty on any failure, with a log line where
// the message table has one. A streamed data size (0 or 0xFFFFFFFF) runs to
// the end of the file; data that ends before its size is kept, and damage
// (when given) says so.
Wave DecodeWAVE(IReader& reader, SoundDamage* damage = nullptr);
// False for an empty Wave, a closed writer, data the 32-bit sizes cannot
// hold, or a write or the final flush that failed.
[[nodiscard]] bool EncodeWAVE(const Wave& wave, IWriter& writer, WAVEFormat format);

} // namespace sorv
