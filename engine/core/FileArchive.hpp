#pragma once
// Reads the engine's own archive format "SVAF" (little-endian):
//
//   header, 24 bytes: "SVAF", uint32 version 0, uint32 file count, 12 reserved
//   index, per file:  uint32 reserved, uint32 name length (UTF-16 units, at
//                     most 4096), uint64 size, uint64 offset from the start of
//                     the archive, then the name in UTF-16LE
//   data:             the files' bytes
//
// Names are stored in lower case with "/" separators; lookups map "A"-"Z"
// to lower case first. Copies share the index and the open source, which
// stays open while any reader handed out still uses it.

#include "engine/core/ArchivedFileReader.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"

#include <memory>

namespace sorv {

class FileArchive
{
public:
    // Closed.
    FileArchive();
    // Opens a BinaryReader on path (embedded paths included) and reads the
    // index; every failure is logged and leaves the archive closed.
    explicit FileArchive(const FilePath& path);
    // The same over a source that is already open (an archive in memory).
    explicit FileArchive(std::shared_ptr<IReader> source);

    [[nodiscard]] bool open(const FilePath& path);
    [[nodiscard]] bool open(std::shared_ptr<IReader> source);
    bool isOpened() const;

    // A reader over the named file; an empty reader (not opened) when the
    // archive is closed or has no such file, the latter logged.
    ArchivedFileReader load(StringView name) const;

private:
    class CFileArchive;
    std::shared_ptr<CFileArchive> m_impl;
};

} // namespace sorv
