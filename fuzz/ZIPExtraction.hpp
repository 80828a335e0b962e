#pragma once
// Every entry of an opened archive extracted into a scratch folder that is
// removed again.

#include "engine/core/FileSystem.hpp"
#include "engine/core/ZIPReader.hpp"

namespace sorv::fuzz {

inline void ExtractEverything(ZIPReader& zip)
{
    // A unique folder, nested so that an entry escaping by ".." would still
    // land inside what is removed afterwards.
    const FilePath scratch = FileSystem::NewTempFilePath();
    if (scratch.isEmpty())
    {
        return;
    }
    FileSystem::Remove(scratch, false);
    zip.extractAll(scratch + u"/a/b/c/d");
    for (uint32 i = 0; i < zip.names().size() && i < 8; ++i)
    {
        zip.extract(i, scratch + u"/one");
    }
    FileSystem::Remove(scratch, false);
}

} // namespace sorv::fuzz
