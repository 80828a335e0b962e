#pragma once
// One font of the font component: its face, metrics, glyph map and atlas.

#include "engine/core/String.hpp"
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/text/FontOutline.hpp"
#include "engine/text/GlyphTable.hpp"
#include "platform/fonts/FontBackend.hpp"

#include <memory>

namespace sorv {

using TextMetrics = platform::fonts::TextMetrics;

// The atlas never grows past the texture limit; a full one restarts.
inline constexpr int32 AtlasMaxHeight = 16384;
inline constexpr int32 AtlasWidth = 1024;

struct FontData
{
    // Checks the family and size (logging what is wrong) and asks the back
    // end for the face; `initialized` tells whether it came.
    FontData(platform::fonts::FontBackend& backend, const String& family, int32 size, int32 variant);

    std::unique_ptr<platform::fonts::FontFace> face;
    TextMetrics metrics;
    String family;
    int32 size = 0;
    int32 variant = 0;
    FontOutline outline;
    bool initialized = false;
    bool aliased = false;
    bool outlined = false;
    GlyphTable glyphs;
    int32 atlasWidth = AtlasWidth;
    int32 atlasHeight = 0;
    int32 penX = 0;
    int32 penY = 0;
    // The lowest cell bottom of the current row: the next row starts below it.
    int32 rowBottom = 0;
    DynamicTexture atlas;
    // The family the back end took, when it is not the one asked for.
    String substitute;
};

// A cell of the font's atlas in texture coordinates.
RectEdges AtlasUV(const FontData& font, const Rect& cell);

// The first atlas height for a font size.
int32 InitialAtlasHeight(int32 size);

} // namespace sorv
