#pragma once
// Reads ZIP archives (stored and deflated entries) and extracts their
// entries into folders. An archive is opened from a file, read as needed,
// or from an embedded resource or any IReader, read into memory once.
// Entry names that are absolute or step out with ".." are refused, so
// extraction never writes outside the folder given. Every file is written
// whole or not at all (see OpenMode::Replace). Copies share the archive.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"

#include <memory>

namespace sorv {

class ZIPReader
{
public:
    // Closed.
    ZIPReader();
    // Opens at once; a failure leaves it closed and is not logged.
    explicit ZIPReader(const FilePath& path);

    // An embedded path is read from its resource (never from disk, also
    // when the resource is absent); any other path is a file.
    [[nodiscard]] bool open(const FilePath& path);
    // The source's bytes from its position to its end, kept in memory.
    [[nodiscard]] bool open(IReader& source);
    bool isOpened() const;

    // The path opened, "(ByteArray)" for an archive opened from memory, ""
    // when closed.
    FilePath path() const;
    // The entries' names in the order of the central directory: UTF-8 when
    // the archive marks them so, else the ANSI code page.
    const Array<String>& names() const;

    // Writes entry index into folder, under name or, when name is empty,
    // under the entry's own name (refused when unsafe). A name ending in "/"
    // only creates that folder. Parent folders are created first.
    [[nodiscard]] bool extract(uint32 index, const FilePath& folder, const FilePath& name = FilePath()) const;
    // The bytes of entry index, whole: false (bytes emptied) when the entry
    // cannot be read (a folder entry, a bad checksum, an unknown method).
    [[nodiscard]] bool read(uint32 index, Array<uint8>& bytes) const;
    // Every entry into folder (made a full path and created; "" means the
    // working directory). False when any entry was refused or failed; the
    // others are still extracted.
    [[nodiscard]] bool extractAll(const FilePath& folder) const;

private:
    class CZIPReader;
    std::shared_ptr<CZIPReader> m_impl;
};

} // namespace sorv
