#include "app/editor/SongLoading.hpp"

#include "engine/assets/SoundAsset.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

namespace fumenta {

namespace {

constexpr const char16_t* SongNotDecoded = u"音源を読み込めないため、無音で再生します。[{}]";

// Why a song file that was found gives no sound, as far as the file says.
const char16_t* UndecodedReason(const sorv::String& path)
{
    if (!sorv::FileSystem::IsFile(path))
    {
        return u"ファイルを開けません。";
    }
    if (sorv::FileSystem::Size(path) == 0)
    {
        return u"ファイルが空です。";
    }
    return u"対応していない形式か、ファイルが壊れています。";
}

LoadedSong SongOf(const sorv::Score& score)
{
    LoadedSong loaded;
    if (!score.songPath.isEmpty())
    {
        sorv::Sound song(score.songPath, sorv::LoopRange(false), 0, 2.0);
        if (!song.isEmpty())
        {
            loaded.sound = song;
            return loaded;
        }
        const sorv::String line = sorv::FormatWith(SongNotDecoded, score.songPath);
        sorv::Logger::Write(sorv::LogLevel::App, line);
        loaded.failure = line + u"\n" + UndecodedReason(score.songPath);
    }
    else if (!score.header.song.isEmpty())
    {
        loaded.failure = sorv::FormatWith(SongNotDecoded, score.header.song) + u"\nファイルが見つかりません。";
    }
    // One sound shared by every chart without a song: it starts where a
    // song made from a file would, paused at its beginning.
    loaded.sound = sorv::SoundAsset(NoSongAsset);
    loaded.sound.pause();
    loaded.sound.setPositionSamples(0);
    return loaded;
}

} // namespace

LoadedSong LoadSong(const sorv::Score& score)
{
    LoadedSong loaded = SongOf(score);
    loaded.sound.setVolume(score.songVolume);
    return loaded;
}

} // namespace fumenta
