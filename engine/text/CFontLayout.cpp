// Text drawn over the atlas's glyphs along the pen walk (TextPen.hpp), and
// the measures of a text.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/TextMeasure.hpp"
#include "engine/text/TextPen.hpp"

#include <array>
#include <span>

namespace sorv {

namespace {

void DrawCell(ISorvantRenderer2D& renderer, const FontData& font, const GlyphInfo& g, double x, double y,
              const Color& color)
{
    renderer.drawTexturedRect(font.atlas, RectEdges::Of(RectF{x, y, double(g.w), double(g.h)}), g.uv, color);
}

// The walk over the cached glyphs: draw(g, x, y, index, unit) puts each
// glyph with pixels at the top-left corner of its cell.
template <class Draw>
TextPen<double> WalkCachedGlyphs(FontData& f, const String& text, const Vec2& pos, double lineSpacing, Draw&& draw)
{
    TextPen<double> pen(pos.x, pos.y, LineHeight(f, lineSpacing));
    const auto tabWidth = [&] { return TabWidth(f, lineSpacing); };
    pen.walk(text, tabWidth,
             [&](std::size_t i, char16_t c)
             {
                 const GlyphInfo* found = f.glyphs.find(c);
                 if (!found)
                 {
                     return; // not taken by the atlas this time: nothing drawn, no advance
                 }
                 const GlyphInfo& g = *found;
                 if (g.bitmapBytes == 0)
                 {
                     pen.advance(g.advance);
                     return;
                 }
                 pen.inkAt(g.originX);
                 draw(g, pen.x() + g.originX, pen.y() + g.offsetY, i, c);
                 pen.advanceInked(g.advance, g.advance - g.originX - g.w);
             });
    return pen;
}

} // namespace

RectF CFont::draw(uint32 id, const String& text, const Vec2& pos, const TextDrawOptions& options)
{
    const auto data = font(id);
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (!data || !renderer)
    {
        return RectF{pos.x, pos.y, 0, 0};
    }
    FontData& f = *data;
    cacheGlyphs(f, text);
    // The cells go to the renderer in runs, the atlas and colour set once
    // a run.
    std::array<TexturedCell, 128> run;
    std::size_t count = 0;
    const TextPen<double> pen =
        WalkCachedGlyphs(f, text, pos, options.lineSpacing,
                         [&](const GlyphInfo& g, double x, double y, std::size_t, char16_t)
                         {
                             run[count++] = {RectEdges::Of(RectF{x, y, double(g.w), double(g.h)}), g.uv};
                             if (count == run.size())
                             {
                                 renderer->drawTexturedRects(f.atlas, run, options.color);
                                 count = 0;
                             }
                         });
    renderer->drawTexturedRects(f.atlas, std::span(run.data(), count), options.color);
    return RectF{pos.x, pos.y, pen.width(), pen.height()};
}

void CFont::drawWithGlyphCallback(uint32 id, const String& text, const Vec2& pos, const GlyphCallback& callback,
                                  const TextDrawOptions& options)
{
    const auto data = font(id);
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (!data || !renderer)
    {
        return;
    }
    FontData& f = *data;
    cacheGlyphs(f, text);
    WalkCachedGlyphs(f, text, pos, options.lineSpacing,
                     [&](const GlyphInfo& g, double x, double y, std::size_t i, char16_t c)
                     {
                         GlyphDrawState state{Vec2{x, y}, pos, int32(text.size()), int32(i), options.color, c};
                         // An empty function draws the glyph as it stands.
                         if (callback)
                         {
                             callback(state);
                         }
                         DrawCell(*renderer, f, g, state.position.x, state.position.y, state.color);
                     });
}

Rect CFont::region(uint32 id, const String& text, double lineSpacing)
{
    const auto data = font(id);
    return data ? MeasureText(*data, text, lineSpacing) : Rect{};
}

int32 CFont::fitCount(uint32 id, const String& text, double maxWidth)
{
    const auto data = font(id);
    return data ? FitCount(*data, text, maxWidth) : 0;
}

} // namespace sorv
