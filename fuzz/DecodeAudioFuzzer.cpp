// Bytes of an unknown file through format detection and the decoder it
// picks, as Wave::Load does, with libmpg123 in the engine's MP3 slot.
#include "engine/audio/AudioDecoding.hpp"
#include "engine/audio/CMP3.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "fuzz/AudioCheck.hpp"
#include "fuzz/QuietLogger.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    static sorv::SorvantEngine* engine = []
    {
        sorv::ComponentFactories factories;
        factories.set<sorv::ISorvantMP3, sorv::CMP3>();
        auto* made = new sorv::SorvantEngine(factories);
        // Without the MP3 library no MP3 input would be decoded at all.
        if (!sorv::SorvantEngine::GetMP3()->init())
        {
            std::abort();
        }
        return made;
    }();
    (void)engine;
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    const sorv::AudioFormat format = sorv::AudioFormatFromContent(reader, sorv::String());
    sorv::fuzz::CheckWave(sorv::DecodeAudio(reader, format));
    return 0;
}
