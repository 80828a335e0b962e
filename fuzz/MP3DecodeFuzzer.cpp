// Bytes of an unknown file through libmpg123, as the MP3 component calls it.
#include "engine/audio/CMP3.hpp"
#include "engine/core/ByteArray.hpp"
#include "fuzz/AudioCheck.hpp"
#include "fuzz/QuietLogger.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    static sorv::CMP3 mp3;
    static const bool available = mp3.init();
    if (!available)
    {
        // The library is one of the build's dependencies; without it this
        // harness would test nothing.
        std::abort();
    }
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    sorv::fuzz::CheckWave(mp3.decode(reader));
    return 0;
}
