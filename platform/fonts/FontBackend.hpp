#pragma once
// The fonts of the process: faces registered by the program (files and
// bytes in memory, visible to this process only) and the system's, found
// by family name in an order that never fails while any face exists.
// Made and used on one thread at a time. Names and paths are UTF-8.

#include "platform/fonts/FontFace.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::fonts {

struct FaceRequest
{
    std::string family; // UTF-8
    // The cell height in pixels (GDI's positive lfHeight).
    std::int32_t cellHeight = 0;
    bool bold = false;
    bool italic = false;
    // One-bit glyphs instead of grey ones.
    bool aliased = false;
};

struct FaceMade
{
    std::unique_ptr<FontFace> face;
    // The family the face was taken from.
    std::string family; // UTF-8
    // True when that is not the family asked for.
    bool substituted = false;
};

class FontBackend
{
public:
    virtual ~FontBackend() = default;

    // Every face of the file, under each family name it carries and the
    // aliases. False when no face of it can be read.
    [[nodiscard]] virtual bool addFontFile(const std::string& path, const std::vector<std::string>& aliases) = 0;
    // The same for bytes in memory, which the back end keeps.
    [[nodiscard]] virtual bool addFontMemory(std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& aliases) = 0;
    // A face for the request; no face only when there is no face at all or
    // the one found cannot be scaled to the cell.
    virtual FaceMade createFace(const FaceRequest& request) = 0;
};

// FreeType for the faces, fontconfig for the system's fonts; with
// registeredOnly the system's fonts are never asked (tests).
std::unique_ptr<FontBackend> MakeFreeTypeBackend(bool registeredOnly = false);

} // namespace sorv::platform::fonts
