/*
 * Gives a sound asset silence of the length its Ogg Vorbis headers state, or loads the file itself
 * when they state none.
 */
#include "app/editor/SilentSong.hpp"

#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/audio/SoundSource.hpp"
#include "engine/core/BinaryReader.hpp"

namespace fumenta {

bool PreloadSilentSong(sorv::SoundAssetData& data)
{
    sorv::BinaryReader reader(data.path);
    const sorv::Optional<sorv::VorbisLength> length = sorv::ReadOggVorbisLength(reader);
    // Loop, kind and top speed come from the asset in both branches.
    data.sound = length.hasValue()
                     ? sorv::Sound(sorv::SoundSource::Silence(length.value().frames, length.value().samplingRate),
                                   data.loop, data.kind, data.maxSpeed)
                     : sorv::Sound(data.path, data.loop, data.kind, data.maxSpeed);
    return !data.sound.isEmpty();
}

} // namespace fumenta
