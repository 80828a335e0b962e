#pragma once
// The song a chart plays under it.

#include "app/chart/Score.hpp"
#include "engine/audio/Sound.hpp"

namespace fumenta {

// The embedded silent song of a chart without one of its own.
inline constexpr const char16_t* NoSongAsset = u"none";

struct LoadedSong
{
    sorv::Sound sound;
    // Empty when the chart plays the song it names, or names none; else
    // what the user is told: the song's file and why the silent song plays
    // in its place.
    sorv::String failure;
};

// The chart's song file (score.songPath) at the chart's song volume, played
// once; the sound asset NoSongAsset when the chart names none, its file is
// not found or does not decode (logged): the null sound a failed load gives
// lasts half a second, and the chart could not scroll past it. Either way
// the song is paused at its beginning.
LoadedSong LoadSong(const sorv::Score& score);

} // namespace fumenta
