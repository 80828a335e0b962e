// The layout walk: lines, tabs, control characters, the first glyph's
// left bearing and the width of a text, for drawing and for measuring.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "engine/text/TextMeasure.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

// The next tab stop after d, a whole step when d is on one; no step for a
// tab width of 0.
double TabStop(double d, int32 tab)
{
    return tab > 0 ? d - double(int64(d) % tab) + tab : d;
}

struct DrawWalk
{
    FontData& font;
    Vec2 pos;
    int32 lineHeight;
    double lineSpacing;
    double penX;
    double penY;
    int32 tab = -1; // measured at the first TAB

    // Moves over a control unit; false for any other unit.
    bool control(char16_t c, double& lineWidth)
    {
        if (!IsControlUnit(c))
        {
            return false;
        }
        if (c == u'\n')
        {
            penY += lineHeight;
            penX = pos.x;
            lineWidth = 0;
        }
        else if (c == u'\t')
        {
            if (tab < 0)
            {
                tab = TabWidth(font, lineSpacing);
            }
            const double moved = pos.x + TabStop(penX - pos.x, tab);
            lineWidth += moved - penX;
            penX = moved;
        }
        return true;
    }
};

void DrawCell(ISorvantRenderer2D& renderer, const FontData& font, const GlyphInfo& g, double x, double y,
              const Color& color)
{
    renderer.drawTexturedRect(font.atlas, RectEdges::Of(RectF{x, y, double(g.w), double(g.h)}), g.uv, color);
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
    const int32 lineHeight = LineHeight(f, options.lineSpacing);
    DrawWalk walk{f, pos, lineHeight, options.lineSpacing, pos.x, pos.y};
    double lineWidth = 0;
    double maxWidth = 0;
    int32 trail = 0;
    int32 lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (i > 0 && text[i - 1] == u'\n')
        {
            ++lines;
        }
        if (walk.control(c, lineWidth))
        {
            maxWidth = std::max(maxWidth, lineWidth);
            continue;
        }
        const GlyphInfo* found = f.glyphs.find(c);
        if (!found)
        {
            continue; // not taken by the atlas this time: nothing drawn, no advance
        }
        const GlyphInfo& g = *found;
        if (g.bitmapBytes != 0)
        {
            if (walk.penX == pos.x)
            {
                walk.penX -= g.originX;
                lineWidth -= g.originX;
            }
            DrawCell(*renderer, f, g, walk.penX + g.originX, walk.penY + g.offsetY, options.color);
            trail = g.advance - g.originX - g.w;
        }
        walk.penX += g.advance;
        lineWidth += g.advance;
        maxWidth = std::max(maxWidth, lineWidth - trail);
    }
    return RectF{pos.x, pos.y, maxWidth, double(lines) * lineHeight};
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
    DrawWalk walk{f, pos, LineHeight(f, options.lineSpacing), options.lineSpacing, pos.x, pos.y};
    double lineWidth = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (walk.control(c, lineWidth))
        {
            continue;
        }
        const GlyphInfo* found = f.glyphs.find(c);
        if (!found)
        {
            continue;
        }
        const GlyphInfo& g = *found;
        if (g.bitmapBytes != 0)
        {
            if (walk.penX == pos.x)
            {
                walk.penX -= g.originX;
            }
            GlyphDrawState state{Vec2{walk.penX + g.originX, walk.penY + g.offsetY}, pos, int32(text.size()), int32(i),
                                 options.color, c};
            // An empty function draws the glyph as it stands.
            if (callback)
            {
                callback(state);
            }
            DrawCell(*renderer, f, g, state.position.x, state.position.y, state.color);
        }
        walk.penX += g.advance;
    }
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
