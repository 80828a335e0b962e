// A ZIP archive of any bytes: opened from memory, every entry extracted
// into a scratch folder that is removed again.
#include "engine/core/ByteArray.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ZIPReader.hpp"
#include "fuzz/QuietLogger.hpp"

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
    // A unique folder, nested so that an entry escaping by ".." would still
    // land inside what is removed afterwards.
    const sorv::FilePath scratch = sorv::FileSystem::NewTempFilePath();
    if (scratch.isEmpty())
    {
        return 0;
    }
    sorv::FileSystem::Remove(scratch, false);
    zip.extractAll(scratch + u"/a/b/c/d");
    for (sorv::uint32 i = 0; i < zip.names().size() && i < 8; ++i)
    {
        zip.extract(i, scratch + u"/one");
    }
    sorv::FileSystem::Remove(scratch, false);
    return 0;
}
