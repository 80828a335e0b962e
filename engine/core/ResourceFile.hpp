#pragma once
// The built-in files: resources 64000 + n (n from 0 to 41) whose content is
// needed as a file in the engine's data folder. Entry n of the table names
// that file; a ZIP entry is extracted there on first use and reused by every
// later run. Only the face-detection cascades are listed (40 "facePhoto.xml"
// and 41 "faceAnime.xml", both ZIP), and their resources are not embedded.

#include "engine/core/FilePath.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct ResourceFileEntry
{
    uint8 isZip;
    const char16_t* fileName; // "" for an unused entry
};

namespace ResourceFile {

constexpr uint32 Count = 42;

// The file of built-in file n in the data folder, extracted first when
// missing; "" when n is unused or the file cannot be provided.
FilePath Path(uint32 n);

} // namespace ResourceFile

// Writes built-in file n into the data folder: a ZIP resource is extracted
// whole, any other is copied under its table name.
[[nodiscard]] bool ExtractResourceFile(uint32 n, bool isZip);

} // namespace sorv
