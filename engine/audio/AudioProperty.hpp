#pragma once
// A sound file's duration, bit rate and tags, as CMF::getProperty reads them.

#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct AudioProperty
{
    uint32 durationMs = 0;
    uint32 bitrate = 0;
    String title;
    String artist;
    String album;
    String albumArtist;
    Optional<uint32> year;
    Optional<uint32> trackNumber;
};

// The number a tag text begins with ("2024-05-01" gives 2024, "3/12" gives
// 3); empty when it begins with no digit or the number passes 32 bits.
Optional<uint32> LeadingNumber(const String& text);

} // namespace sorv
