/*
 * Turns a built-in file number into a real file in the engine's data folder. Path hands out a file
 * that is already there; otherwise it has ExtractResourceFile write it from the embedded resource
 * and checks again. Both take the file name from one table built at compile time.
 */
#include "engine/core/ResourceFile.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ZIPReader.hpp"

#include <array>

namespace sorv {

namespace {

constexpr uint32 FirstResource = 64000;

constexpr std::array<ResourceFileEntry, ResourceFile::Count> Table = []
{
    std::array<ResourceFileEntry, ResourceFile::Count> table{};
    for (ResourceFileEntry& entry : table)
    {
        // The name must not stay null, because Path reads its first character.
        entry = {0, u""};
    }
    table[40] = {1, u"facePhoto.xml"};
    table[41] = {1, u"faceAnime.xml"};
    return table;
}();

} // namespace

FilePath ResourceFile::Path(uint32 n)
{
    // The range test runs first, so Table is not indexed past its end.
    if (n >= Count || Table[n].fileName[0] == u'\0')
    {
        return {};
    }
    const FilePath candidate = EngineDataDirectory() + Table[n].fileName;
    if (FileSystem::Exists(candidate))
    {
        return candidate;
    }
    // The archive is expected to hold a member named like the entry; only
    // a file that is really there afterwards is handed out.
    if (ExtractResourceFile(n, Table[n].isZip != 0) && FileSystem::Exists(candidate))
    {
        return candidate;
    }
    return {};
}

bool ExtractResourceFile(uint32 n, bool isZip)
{
    if (n >= ResourceFile::Count)
    {
        return false;
    }
    // For n = 40 this opens "/64040".
    BinaryReader reader(u"/" + Format(FirstResource + n));
    if (!reader.isOpened())
    {
        return false;
    }
    if (isZip)
    {
        ZIPReader archive;
        return archive.open(reader) && archive.extractAll(EngineDataDirectory());
    }
    return reader.readAll().save(EngineDataDirectory() + Table[n].fileName);
}

} // namespace sorv
