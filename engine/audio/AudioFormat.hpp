#pragma once
// The audio file formats the engine reads and writes, and their detection.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"

namespace sorv {

enum class AudioFormat : int32
{
    Unspecified = 0,
    WAVE = 1,
    OggVorbis = 2,
    MP3 = 3,
    AAC = 4,
    WMA = 5,
    Opus = 6,
};

// By the lower-cased extension; Unspecified for embedded resources.
AudioFormat AudioFormatFromExtension(const FilePath& path);
// By the first bytes, without moving the reader; the name's extension is
// only the last resort (for MP3 and AAC files without a known header).
AudioFormat AudioFormatFromContent(const IReader& reader, const FilePath& name);

} // namespace sorv
