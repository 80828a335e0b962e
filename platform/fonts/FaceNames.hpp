#pragma once
// What the private table needs of a face: every family name it carries and
// its weight and slant.

#include "platform/fonts/FaceTable.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace sorv::platform::fonts {

// The face's entry without its source; families already folded.
RegisteredFace DescribeFace(FT_Face face);

} // namespace sorv::platform::fonts
