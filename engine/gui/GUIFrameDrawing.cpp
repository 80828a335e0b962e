/*
 * Records the frame of a GUI from back to front, so the order of the steps in RecordFrame()
 * decides what covers what. Each part depends on its own setting, and a corner radius above 0
 * selects the rounded shapes over the plain ones. The rectangle and the title height come from the
 * same layout functions the drag uses, so the drawn bar is also the bar that can be grabbed.
 */
#include "engine/gui/GUIFrameDrawing.hpp"

#include "engine/graphics/renderer2d/shapes/Line.hpp"
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/GUILayout.hpp"

#include <algorithm>

namespace sorv {

namespace {

constexpr Color White{255, 255, 255, 255};

void RecordTitleBar(GUIDrawList& list, const GUIData& gui, const Rect& r, int32 t)
{
    const GUIAppearance& a = gui.appearance;
    const RoundRect bar(r.x, r.y, r.w, t, a.cornerRadius);
    if (a.cornerRadius > 0)
    {
        list.topRoundedRect(bar, Color(226, 226, 226, 255));
    }
    else
    {
        list.fillRect(RectF(r.x, r.y, r.w, t), Color(226, 226, 226, 255));
    }
    const Color clear(0, 0, 0, 0);
    const Color shade(0, 0, 0, 16);
    // Shades the bar from clear, 7 pixels below its top, to a faint black at its bottom edge.
    list.gradientRect(Rect(r.x, r.y + 7, r.w, t - 7), {clear, clear, shade, shade});

    const String shown = ShortenedTitle(a.font, gui.title, r.w, t);
    const Vec2 center(r.x + r.w / 2, r.y + t / 2);
    list.text(a.font, shown, CenteredTextPosition(a.font.region(shown), center), Color(0, 0, 0, 255));

    // The half puts the line on pixel centres: y = 100 and a height of 26 give 125.5, the middle
    // of the bar's last pixel row.
    const double row = r.y + t - 1 + 0.5;
    list.line(Line(r.x + r.w - 1 + 0.5, row, r.x + 0.5, row), 1.0, Color(160, 160, 160, 255));
}

} // namespace

Optional<TextureSlice> BackgroundSlice(const Texture& texture, const Optional<int32>& mode, int32 w, int32 h)
{
    // As unsigned, a negative mode becomes a large number and ends in the default case.
    const uint32 m = static_cast<uint32>(mode.hasValue() ? mode.value() : 6);
    const double tw = texture.width();
    const double th = texture.height();
    if (tw <= 0 || th <= 0)
    {
        return {};
    }
    switch (m)
    {
    // Each axis is cropped, stretched or tiled: 0 crops both, 1 stretches the width, 2 the height,
    // 3 both, 4 tiles across, 5 down, 6 both ways. In mode 1 a texture 100 wide in a GUI 300 wide
    // is scaled by 3.
    case 0:
        return texture.region(0, 0, std::min<double>(w, tw), std::min<double>(h, th));
    case 1:
        return texture.region(0, 0, tw, std::min<double>(h, th)).scaled(w / tw, 1.0);
    case 2:
        return texture.region(0, 0, std::min<double>(w, tw), th).scaled(1.0, h / th);
    case 3:
        return texture.stretched(w, h);
    case 4:
        return texture.tiled(w, std::min<double>(h, th));
    case 5:
        return texture.tiled(std::min<double>(w, tw), h);
    case 6:
        return texture.tiled(w, h);
    default:
        return {};
    }
}

String ShortenedTitle(const Font& font, const String& title, int32 w, int32 titleHeight)
{
    // One bar height of the width stays free. With w = 300, a bar of 26 and dots 12 wide, a title
    // over 274 is cut to the characters that fit in 262.
    if (font.region(title).w <= w - titleHeight)
    {
        return title;
    }
    static const String dots = u"...";
    const int32 d = font.region(dots).w;
    const int32 n = font.fitCount(title, w - d - titleHeight);
    return n > 0 ? title.substr(0, static_cast<std::size_t>(n)) + dots : dots;
}

void RecordFrame(GUIDrawList& list, const GUIData& gui)
{
    const GUIAppearance& a = gui.appearance;
    const Rect r = GUIRect(gui);
    const RoundRect rounded(r.x, r.y, r.w, r.h, a.cornerRadius);
    if (a.shadow.hasValue())
    {
        list.boxShadow(RectF(Rect(r.x, r.y + 2, r.w + 1, r.h - 1)), {0.0, 5.0}, 20.0, 2.0, a.shadow.value());
    }
    if (a.background.hasValue() && a.background.value().a != 0)
    {
        if (a.cornerRadius > 0)
        {
            list.roundRect(rounded, a.background.value());
        }
        else
        {
            list.fillRect(RectF(r), a.background.value());
        }
    }
    if (a.backgroundTexture.hasValue())
    {
        const Optional<TextureSlice> slice = BackgroundSlice(a.backgroundTexture.value(), a.textureMode, r.w, r.h);
        if (slice.hasValue())
        {
            list.texture(slice.value(), {double(r.x), double(r.y)}, White);
        }
    }
    if (a.frame.hasValue())
    {
        if (a.cornerRadius > 0)
        {
            list.roundRectOutline(rounded, 0.0, 1.0, a.frame.value());
        }
        else
        {
            list.rectOutline(r, 0.0, 1.0, a.frame.value());
        }
    }
    if (a.hasTitle)
    {
        RecordTitleBar(list, gui, r, TitleHeight(gui));
    }
}

} // namespace sorv
