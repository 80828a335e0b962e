/*
 * Passes text calls on to the engine's font component. A Font holds a shared handle around the id
 * that create returned, and the handle's Release gives that id back. Each call fetches the
 * component anew through Fonts(), and without one it returns an empty result instead of failing.
 * BoundText pairs a string with a Font and draws through it.
 */
#include "engine/text/Font.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/text/ISorvantFont.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

ISorvantFont* Fonts()
{
    // Instance() is tested first, so a Font used or destroyed while no engine exists gets null
    // here.
    return E::Instance() ? E::GetFont() : nullptr;
}

} // namespace

void Font::Handle::Release(uint32 id)
{
    if (ISorvantFont* fonts = Fonts())
    {
        fonts->release(id);
    }
}

Font::Font(int32 size, const String& family, FontVariant variant)
{
    ISorvantFont* fonts = Fonts();
    // Without a component the handle holds 0, the same id create returns on failure.
    m_handle = SharedHandle<Handle>(fonts ? fonts->create(family, size, static_cast<int32>(variant)) : 0);
    if (ISorvantProfiler* profiler = E::Instance() ? E::GetProfiler() : nullptr)
    {
        profiler->reportAssetCreation();
    }
}

int32 Font::height() const
{
    ISorvantFont* fonts = Fonts();
    return fonts ? fonts->textMetrics(id()).tmHeight : 0;
}

RectF Font::draw(const String& text, const Vec2& pos, const Color& color, double lineSpacing) const
{
    ISorvantFont* fonts = Fonts();
    return fonts ? fonts->draw(id(), text, pos, {lineSpacing, color}) : RectF{pos.x, pos.y, 0, 0};
}

Vec2 CenteredTextPosition(const Rect& region, const Vec2& center)
{
    // The region's own offset is counted in, so its middle lands on center. The halves are whole
    // numbers: a region of 101 x 20 at (0, 0) centred on (100, 50) gives (50, 40).
    return {center.x - (region.x + region.w / 2), center.y - (region.y + region.h / 2)};
}

RectF Font::drawCentered(const String& text, const Vec2& center, const Color& color, double lineSpacing) const
{
    ISorvantFont* fonts = Fonts();
    if (!fonts)
    {
        return RectF{center.x, center.y, 0, 0};
    }
    // The text is measured with the same line spacing it is drawn with; otherwise text of several
    // lines would sit off centre.
    const Rect r = fonts->region(id(), text, lineSpacing);
    return fonts->draw(id(), text, CenteredTextPosition(r, center), {lineSpacing, color});
}

Rect Font::region(const String& text, const Point& pos, double lineSpacing) const
{
    ISorvantFont* fonts = Fonts();
    Rect r = fonts ? fonts->region(id(), text, lineSpacing) : Rect{};
    // The component measures without a position, so pos is added afterwards; with no component
    // this leaves an empty rectangle at pos.
    r.x += pos.x;
    r.y += pos.y;
    return r;
}

int32 Font::fitCount(const String& text, double maxWidth) const
{
    ISorvantFont* fonts = Fonts();
    return fonts ? fonts->fitCount(id(), text, maxWidth) : 0;
}

BoundText Font::bindText(const String& text) const
{
    return BoundText(*this, text);
}

BoundText Font::bindText(int32 value) const
{
    // The number becomes text once, here, so later changes to the caller's variable do not show in
    // the BoundText.
    return BoundText(*this, Format(value));
}

BoundText Font::bindText(double value) const
{
    return BoundText(*this, Format(value));
}

RectF BoundText::draw(const Vec2& pos, const Color& color, double lineSpacing) const
{
    return m_font.draw(m_text, pos, color, lineSpacing);
}

RectF BoundText::drawCentered(const Vec2& center, const Color& color, double lineSpacing) const
{
    return m_font.drawCentered(m_text, center, color, lineSpacing);
}

RectF BoundText::drawCentered(double x, double y, const Color& color, double lineSpacing) const
{
    return m_font.drawCentered(m_text, Vec2{x, y}, color, lineSpacing);
}

} // namespace sorv
