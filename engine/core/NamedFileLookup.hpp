#pragma once
// Files that a document names (a chart its song, a model its materials and
// textures), found relative to the document's folder. Such documents are
// written on systems where "\" separates folders and case does not matter:
// "\" becomes "/", and a name that is not found as written is looked up
// component by component with ASCII letters compared case-insensitively.

#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace sorv {

// What the lookup asks of the file system.
class IFolderListing
{
public:
    virtual ~IFolderListing() = default;
    virtual bool isFile(const String& path) const = 0;
    // The names in a folder (no "." or ".."); empty when it cannot be listed.
    virtual Array<String> names(const String& folder) const = 0;
};

// The folders of the disk.
const IFolderListing& DiskFolders();

// folder (ending with "/", or empty) + name, as found; empty when no file is
// there or the name is empty.
String FindNamedFile(const String& folder, const String& name, const IFolderListing& listing);

} // namespace sorv
