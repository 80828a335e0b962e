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
    // The placeholder file makes way for the folder; should it stay, the
    // extractions below only fail.
    static_cast<void>(FileSystem::Remove(scratch, false));
    // Refused and failed entries are expected of fuzzed archives: what
    // counts is that nothing crashes or escapes the folder.
    static_cast<void>(zip.extractAll(scratch + u"/a/b/c/d"));
    for (uint32 i = 0; i < zip.names().size() && i < 8; ++i)
    {
        static_cast<void>(zip.extract(i, scratch + u"/one"));
    }
    // A folder that cannot be removed is only left in the temporary folder.
    static_cast<void>(FileSystem::Remove(scratch, false));
}

} // namespace sorv::fuzz
