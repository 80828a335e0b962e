#pragma once
// The song a chart plays under it.

#include "app/chart/Score.hpp"
#include "engine/audio/Sound.hpp"

namespace fumenta {

// The embedded silent song of a chart without one of its own.
inline constexpr const char16_t* NoSongAsset = u"none";

// The chart's song file (score.songPath) at the chart's song volume, played
// once; the sound asset NoSongAsset when the chart names none or its file
// does not decode (logged): the null sound a failed load gives lasts half
// a second, and the chart could not scroll past it. Either way the song is
// paused at its beginning.
sorv::Sound LoadSong(const sorv::Score& score);

} // namespace fumenta
