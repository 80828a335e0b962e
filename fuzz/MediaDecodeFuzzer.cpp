// Bytes of an unknown file through the media component, as Wave::Load hands
// it an embedded resource.
#include "engine/core/ByteArray.hpp"
#include "engine/media/CMF.hpp"
#include "fuzz/AudioCheck.hpp"
#include "fuzz/QuietLogger.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    static sorv::CMF media;
    static const bool started = media.init();
    if (!started)
    {
        std::abort();
    }
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    sorv::fuzz::CheckWave(media.decode(reader));
    return 0;
}
