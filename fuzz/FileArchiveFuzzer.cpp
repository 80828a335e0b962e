// An SVAF archive of any bytes: the index is read, and every entry it names
// is loaded and read through its ArchivedFileReader.
#include "engine/core/ByteArray.hpp"
#include "engine/core/FileArchive.hpp"
#include "fuzz/QuietLogger.hpp"

#include <cstdlib>
#include <vector>

namespace {

// The names of the index, walked the way the archive does, so every entry
// the input holds is loaded.
std::vector<sorv::String> IndexNames(const std::uint8_t* data, std::size_t size)
{
    const auto u32 = [data](std::size_t at)
    {
        return static_cast<std::uint32_t>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16)) |
               (static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    std::vector<sorv::String> names;
    if (size < 24)
    {
        return names;
    }
    std::size_t at = 24;
    for (std::uint32_t i = 0; i < u32(8) && at + 24 <= size && names.size() < 256; ++i)
    {
        const std::size_t length = u32(at + 4);
        at += 24;
        if (length > 4096 || at + 2 * length > size)
        {
            break;
        }
        sorv::String name(length, u'\0');
        for (std::size_t k = 0; k < length; ++k)
        {
            name[k] = static_cast<char16_t>(data[at + 2 * k] | (data[at + 2 * k + 1] << 8));
        }
        names.push_back(std::move(name));
        at += 2 * length;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    const auto source = std::make_shared<sorv::ByteArray>(data, static_cast<sorv::int64>(size));
    const sorv::FileArchive archive(source);
    if (!archive.isOpened())
    {
        return 0;
    }
    std::vector<std::uint8_t> buffer;
    for (const sorv::String& name : IndexNames(data, size))
    {
        sorv::ArchivedFileReader reader = archive.load(name);
        if (reader.size() < 0 || reader.size() > static_cast<sorv::int64>(size))
        {
            std::abort();
        }
        buffer.resize(static_cast<std::size_t>(reader.size()) + 8);
        // Reading past the end gives only the entry's bytes, all of them.
        if (reader.read(buffer.data(), reader.size() + 8) != reader.size() || reader.read(buffer.data(), 1) != 0)
        {
            std::abort();
        }
        if (reader.lookahead(buffer.data(), reader.size() / 2, reader.size()) != reader.size() - reader.size() / 2)
        {
            std::abort();
        }
    }
    return 0;
}
