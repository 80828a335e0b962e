#include "app/editor/SongLoading.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/text_gui/SoundAsset.hpp"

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
    return sorv::SoundAsset(NoSongAsset);
}

} // namespace

sorv::Sound LoadSong(const sorv::Score& score)
{
    sorv::Sound song = SongOf(score);
    song.setVolume(score.songVolume);
    return song;
}

} // namespace fumenta
