#pragma once
// A font's cached glyphs by UTF-16 unit: pages of 256 units made on first
// use, so a lookup in the drawing loop is two indexed loads.

#include "engine/text/GlyphInfo.hpp"

#include <array>
#include <memory>

namespace sorv {

class GlyphTable
{
public:
    // The unit's glyph, or null when it is not cached.
    const GlyphInfo* find(char16_t unit) const
    {
        const Page* page = m_pages[unit >> 8].get();
        if (!page)
        {
            return nullptr;
        }
        const Slot& slot = (*page)[unit & 0xFF];
        return slot.present ? &slot.glyph : nullptr;
    }
    bool contains(char16_t unit) const { return find(unit) != nullptr; }

    // Caches the unit's glyph unless it already is.
    void emplace(char16_t unit, const GlyphInfo& glyph)
    {
        std::unique_ptr<Page>& page = m_pages[unit >> 8];
        if (!page)
        {
            page = std::make_unique<Page>();
        }
        Slot& slot = (*page)[unit & 0xFF];
        if (!slot.present)
        {
            slot = Slot{glyph, true};
        }
    }

    void clear()
    {
        for (std::unique_ptr<Page>& page : m_pages)
        {
            page.reset();
        }
    }

private:
    struct Slot
    {
        GlyphInfo glyph;
        bool present = false;
    };
    using Page = std::array<Slot, 256>;

    std::array<std::unique_ptr<Page>, 256> m_pages;
};

} // namespace sorv
