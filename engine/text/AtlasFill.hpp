#pragma once
// The walk that caches a text's units into a font's atlas, shared by the
// plain and the outlined glyphs.

#include "engine/core/String.hpp"
#include "engine/text/FontData.hpp"

#include <cstddef>

namespace sorv {

// How caching one unit went.
enum class UnitCaching
{
    Cached,       // in the atlas, or known to have no pixels
    UploadFailed, // placed, but the texture refused its pixels
    NoRoom,       // the atlas has no room left for it
};

// Caches every unit of `text` the font has not cached yet through
// cacheUnit(ch). When the atlas runs out of room, growAtlas() grows it (or,
// at the limit, restarts it empty) and the whole text is cached again, so
// everything it needs lands in one atlas. A text that fills even a fresh
// atlas at the limit stops there: its remaining units stay uncached and are
// tried again later. False when a unit stayed out or an upload failed.
template <class GrowAtlas, class CacheUnit>
bool FillAtlas(FontData& font, const String& text, GrowAtlas&& growAtlas, CacheUnit&& cacheUnit)
{
    bool restarted = false;
    bool cached = true;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (font.glyphs.contains(text[i]))
        {
            continue;
        }
        switch (cacheUnit(text[i]))
        {
        case UnitCaching::Cached:
            break;
        case UnitCaching::UploadFailed:
            cached = false;
            break;
        case UnitCaching::NoRoom:
            if (restarted && font.atlasHeight >= AtlasMaxHeight)
            {
                return false;
            }
            restarted = font.atlasHeight >= AtlasMaxHeight;
            growAtlas();
            i = std::size_t(-1);
            cached = true;
            break;
        }
    }
    return cached;
}

} // namespace sorv
