// Bytes of an unknown file through the Ogg Vorbis decoder and its length
// reader.
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/core/ByteArray.hpp"
#include "fuzz/AudioCheck.hpp"
#include "fuzz/QuietLogger.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    sorv::fuzz::CheckWave(sorv::DecodeOggVorbis(reader));
    sorv::ByteArray again(data, static_cast<sorv::int64>(size));
    static_cast<void>(sorv::ReadOggVorbisLength(again));
    return 0;
}
