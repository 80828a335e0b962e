#include "app/editor/SongLoading.hpp"

#include "engine/assets/SoundAsset.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

namespace fumenta {

namespace {

constexpr const char16_t* SongNotDecoded = u"音源を読み込めないため、無音で再生します。[{}]";

sorv::Sound SongOf(const sorv::Score& score)
{
    if (!score.songPath.isEmpty())
    {
        sorv::Sound song(score.songPath, sorv::LoopRange(false), 0, 2.0);
        if (!song.isEmpty())
        {
            return song;
        }
        sorv::Logger::Write(sorv::LogLevel::App, sorv::FormatWith(SongNotDecoded, score.songPath));
    }
    // One sound shared by every chart without a song: it starts where a
    // song made from a file would, paused at its beginning.
    sorv::Sound none = sorv::SoundAsset(NoSongAsset);
    none.pause();
    none.setPositionSamples(0);
    return none;
}

} // namespace

sorv::Sound LoadSong(const sorv::Score& score)
{
    sorv::Sound song = SongOf(score);
    song.setVolume(score.songVolume);
    return song;
}

} // namespace fumenta
