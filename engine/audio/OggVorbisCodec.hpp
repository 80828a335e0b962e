#pragma once
// Ogg Vorbis through libvorbis: reading any mono or stereo stream, writing
// stereo at the Wave's rate with variable bit rate and optional loop tags.

#include "engine/audio/SoundDamage.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/core/Optional.hpp"

namespace sorv {

// Written as the comments LOOPSTART and LOOPLENGTH, in frames.
struct VorbisLoopTags
{
    uint32 loopStart = 0;
    uint32 loopLength = 0;
};

// Empty on any failure.
Wave DecodeOggVorbis(IReader& reader, SoundDamage* damage = nullptr);

// What a decode would give without decoding: the stream's frame count and
// its rate as the Wave takes it (clamped).
struct VorbisLength
{
    uint32 frames = 0;
    uint32 samplingRate = Wave::DefaultSamplingRate;
};

// From the stream's headers and its last page; empty for what
// DecodeOggVorbis refuses, a stream of more than one link or one that does
// not know its length.
Optional<VorbisLength> ReadOggVorbisLength(IReader& reader);
// quality 0..100 (60 is the engine's default). False for a closed writer,
// loop tags reaching past the end, an encoder that refuses its settings and
// a write that failed.
[[nodiscard]] bool EncodeOggVorbis(const Wave& wave, IWriter& writer, int32 quality,
                                   const Optional<VorbisLoopTags>& loop);

} // namespace sorv
