/*
 * Stores drawing commands as flat records and later turns them into draw calls. The recording
 * methods go through add(), which fills the common fields, and then set what their shape needs
 * besides. replay() walks the records in order and Replay() picks the call by shape, reading only
 * the fields of that shape. A new shape therefore needs a recording method and a matching case
 * that agree on the fields.
 */
#include "engine/gui/GUIDrawList.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/ISorvantFont.hpp"

namespace sorv {

namespace {

// Gradients and rectangle outlines are drawn from integer rectangles. They were recorded from
// integer ones too, so the cast back loses nothing; a fraction would be cut toward zero, 7.9 to 7.
Rect ToRect(const RectF& r)
{
    return {static_cast<int32>(r.x), static_cast<int32>(r.y), static_cast<int32>(r.w), static_cast<int32>(r.h)};
}

RoundRect ToRoundRect(const GUIDrawRecord& r)
{
    return {r.rect.x, r.rect.y, r.rect.w, r.rect.h, r.radius};
}

void Replay(const GUIDrawRecord& r, ISorvantFont* fonts)
{
    switch (r.shape)
    {
    case GUIShape::FillRect:
        r.rect.draw(r.color);
        break;
    case GUIShape::GradientRect:
        ToRect(r.rect).draw(r.corners);
        break;
    case GUIShape::RectOutline:
        ToRect(r.rect).drawOutline(r.inner, r.outer, r.color);
        break;
    case GUIShape::BoxShadow:
        r.rect.drawBoxShadow(r.offset, r.blur, r.spread, r.shadowColor);
        break;
    case GUIShape::RoundRect:
        ToRoundRect(r).draw(r.color);
        break;
    case GUIShape::TopRoundedRect:
        ToRoundRect(r).drawTopRounded(r.color);
        break;
    case GUIShape::RoundRectOutline:
        ToRoundRect(r).drawOutline(r.inner, r.outer, r.color);
        break;
    case GUIShape::Line:
        r.line.draw(r.thickness, r.color);
        break;
    case GUIShape::Text:
        // replay() passes null when there is no engine; text is then skipped while the other
        // shapes are still drawn.
        if (fonts)
        {
            fonts->draw(r.fontId, r.text, {r.rect.x, r.rect.y}, {1.0, r.color});
        }
        break;
    case GUIShape::Texture:
        if (r.slice.hasValue())
        {
            r.slice.value().draw({r.rect.x, r.rect.y}, r.color);
        }
        break;
    }
}

} // namespace

GUIDrawRecord& GUIDrawList::add(GUIShape shape, const RectF& rect, const Color& color)
{
    // The reference points into the vector and may dangle after the next add(), so callers finish
    // one record before starting another.
    GUIDrawRecord& r = m_records.emplace_back();
    r.shape = shape;
    r.rect = rect;
    r.color = color;
    return r;
}

void GUIDrawList::fillRect(const RectF& rect, const Color& color)
{
    add(GUIShape::FillRect, rect, color);
}

void GUIDrawList::gradientRect(const Rect& rect, const std::array<Color, 4>& corners)
{
    // The corner colours carry the gradient; the first also fills the plain color field, which
    // Replay() does not read for this shape.
    add(GUIShape::GradientRect, RectF(rect), corners[0]).corners = corners;
}

void GUIDrawList::rectOutline(const Rect& rect, double inner, double outer, const Color& color)
{
    GUIDrawRecord& r = add(GUIShape::RectOutline, RectF(rect), color);
    r.inner = inner;
    r.outer = outer;
}

void GUIDrawList::boxShadow(const RectF& rect, const Vec2& offset, double blur, double spread, const ColorF& color)
{
    // Replay() draws with shadowColor; color is just the converted copy that add() asks for.
    GUIDrawRecord& r = add(GUIShape::BoxShadow, rect, Color(color));
    r.offset = offset;
    r.blur = blur;
    r.spread = spread;
    r.shadowColor = color;
}

void GUIDrawList::roundRect(const RoundRect& shape, const Color& color)
{
    add(GUIShape::RoundRect, {shape.x, shape.y, shape.w, shape.h}, color).radius = shape.r;
}

void GUIDrawList::topRoundedRect(const RoundRect& shape, const Color& color)
{
    add(GUIShape::TopRoundedRect, {shape.x, shape.y, shape.w, shape.h}, color).radius = shape.r;
}

void GUIDrawList::roundRectOutline(const RoundRect& shape, double inner, double outer, const Color& color)
{
    GUIDrawRecord& r = add(GUIShape::RoundRectOutline, {shape.x, shape.y, shape.w, shape.h}, color);
    r.radius = shape.r;
    r.inner = inner;
    r.outer = outer;
}

void GUIDrawList::line(const Line& segment, double thickness, const Color& color)
{
    GUIDrawRecord& r = add(GUIShape::Line, {}, color);
    r.line = segment;
    r.thickness = thickness;
}

void GUIDrawList::text(const Font& font, const String& text, const Vec2& pos, const Color& color)
{
    GUIDrawRecord& r = add(GUIShape::Text, {pos.x, pos.y, 0.0, 0.0}, color);
    r.fontId = font.id();
    r.text = text;
}

void GUIDrawList::texture(const TextureSlice& slice, const Vec2& pos, const Color& color)
{
    // The replay takes only the position from rect, as the slice brings its own size.
    add(GUIShape::Texture, {pos.x, pos.y, slice.width, slice.height}, color).slice = slice;
}

void GUIDrawList::replay() const
{
    ISorvantFont* fonts = SorvantEngine::Instance() ? SorvantEngine::GetFont() : nullptr;
    for (const GUIDrawRecord& r : m_records)
    {
        Replay(r, fonts);
    }
}

} // namespace sorv
