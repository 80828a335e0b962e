#pragma once
// A FontFace on one FreeType face, scaled by GDI's cell rule, with bold and
// italic synthesised when asked for and the face has neither.

#include "platform/fonts/FaceSource.hpp"
#include "platform/fonts/FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace sorv::platform::fonts {

struct FaceStyle
{
    bool synthBold = false;
    bool synthItalic = false;
    bool bold = false;
    bool italic = false;
    bool aliased = false;
};

// The FreeType library, shared by the back end and every face made from it.
using SharedLibrary = std::shared_ptr<FT_LibraryRec_>;
SharedLibrary MakeLibrary();

// Opens the face and scales it to the cell; null when it cannot.
std::unique_ptr<FontFace> OpenFreeTypeFace(const SharedLibrary& library, const FaceSource& source,
                                           std::int32_t cellHeight, const FaceStyle& style);

// Opens a face for reading its names and style; null when it cannot.
FT_Face OpenFace(FT_Library library, const FaceSource& source);

} // namespace sorv::platform::fonts
