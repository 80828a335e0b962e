// A ZIP archive of any bytes opened from a file, as archives on disk are:
// the file reader under the archive's parser, every entry extracted.
#include "engine/core/ZIPReader.hpp"
#include "fuzz/QuietLogger.hpp"
#include "fuzz/ScratchFile.hpp"
#include "fuzz/ZIPExtraction.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    const sorv::String path = sorv::fuzz::WriteInput("input.zip", data, size);
    sorv::ZIPReader zip;
    if (!zip.open(path))
    {
        return 0;
    }
    if (zip.path() != path)
    {
        std::abort();
    }
    sorv::fuzz::ExtractEverything(zip);
    return 0;
}
