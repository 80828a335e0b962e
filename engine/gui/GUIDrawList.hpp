#pragma once
// One frame's drawing of the GUIs as plain records, in drawing order: the
// draw pass records every GUI, then replays the list into the 2D shapes and
// the fonts. Tests read the records; nothing is cached between frames.

#include "engine/core/Color.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/graphics/renderer2d/shapes/Line.hpp"
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

#include <array>
#include <vector>

namespace sorv {

class Font;

enum class GUIShape : uint8
{
    FillRect,         // rect, color
    GradientRect,     // rect, corners (top-left, top-right, bottom-right, bottom-left)
    RectOutline,      // rect, inner, outer, color
    BoxShadow,        // rect, offset, blur, spread, shadowColor
    RoundRect,        // rect, radius, color
    TopRoundedRect,   // rect, radius, color
    RoundRectOutline, // rect, radius, inner, outer, color
    Line,             // line, thickness, color
    Text,             // fontId, text at rect's (x, y), color
    Texture,          // slice at rect's (x, y), drawn rect's size, color
};

struct GUIDrawRecord
{
    GUIShape shape = GUIShape::FillRect;
    RectF rect;
    double radius = 0.0;
    double inner = 0.0;
    double outer = 0.0;
    Vec2 offset;
    double blur = 0.0;
    double spread = 0.0;
    ColorF shadowColor;
    Color color;
    std::array<Color, 4> corners{};
    Line line;
    double thickness = 0.0;
    // The font's id: the widget that recorded the text holds the font for
    // the frame.
    uint32 fontId = 0;
    String text;
    Optional<TextureSlice> slice;
};

class GUIDrawList
{
public:
    void fillRect(const RectF& rect, const Color& color);
    void gradientRect(const Rect& rect, const std::array<Color, 4>& corners);
    void rectOutline(const Rect& rect, double inner, double outer, const Color& color);
    void boxShadow(const RectF& rect, const Vec2& offset, double blur, double spread, const ColorF& color);
    void roundRect(const RoundRect& shape, const Color& color);
    void topRoundedRect(const RoundRect& shape, const Color& color);
    void roundRectOutline(const RoundRect& shape, double inner, double outer, const Color& color);
    void line(const Line& segment, double thickness, const Color& color);
    // At line spacing 1.0, the pen's start at pos (Font::draw).
    void text(const Font& font, const String& text, const Vec2& pos, const Color& color);
    void texture(const TextureSlice& slice, const Vec2& pos, const Color& color);

    void clear() { m_records.clear(); }
    const std::vector<GUIDrawRecord>& records() const { return m_records; }

    // Every record, in order, through the engine's 2D renderer and fonts.
    void replay() const;

private:
    GUIDrawRecord& add(GUIShape shape, const RectF& rect, const Color& color);

    std::vector<GUIDrawRecord> m_records;
};

} // namespace sorv
