// A ZIP archive of any bytes: opened from memory, every entry extracted
// into a scratch folder that is removed again.
#include "engine/core/ByteArray.hpp"
#include "engine/core/ZIPReader.hpp"
#include "fuzz/QuietLogger.hpp"
#include "fuzz/ZIPExtraction.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    sorv::ByteArray source(data, static_cast<sorv::int64>(size));
    sorv::ZIPReader zip;
    if (!zip.open(source))
    {
        return 0;
    }
    if (zip.path() != u"(ByteArray)")
    {
        std::abort();
    }
    sorv::fuzz::ExtractEverything(zip);
    return 0;
}
