/*
 * Turns a press and release on the switch area into a flip of on, and records the label, track and
 * knob for that state. update() tests the release against the press remembered in held and only
 * then refreshes held; toggled is true just for the update that flipped on. draw() changes none of
 * this state. Both take the layout from contentSize, so clicks land where the switch is drawn.
 */
#include "engine/gui/GUIToggleSwitch.hpp"

#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "engine/window/KeyCodes.hpp"

#include <algorithm>

namespace sorv {

std::shared_ptr<GUIToggleSwitch> GUIToggleSwitch::make(const String& labelOff, const String& labelOn,
                                                       const WidgetAppearance& appearance)
{
    return std::make_shared<GUIToggleSwitch>(labelOff, labelOn, appearance);
}

const String& GUIToggleSwitch::TypeName()
{
    static const String name = u"ToggleSwitch";
    return name;
}

Size GUIToggleSwitch::labelSize() const
{
    const Rect off = appearance.font.region(labelOff);
    const Rect on_ = appearance.font.region(labelOn);
    return {std::max(off.w, on_.w), std::max(off.h, on_.h)};
}

Size GUIToggleSwitch::contentSize() const
{
    const Size label = labelSize();
    const int32 fH = appearance.font.height();
    // With a font height of 20 and a label 40 wide: 50 for the switch, 10 as a gap and 40 for the
    // label, 100 in all.
    const int32 w =
        appearance.width.hasValue() ? appearance.width.value() : static_cast<int32>(2.5 * fH + 0.5 * fH + label.x);
    return {w, static_cast<int32>(label.y * 1.2)};
}

Size GUIToggleSwitch::size() const
{
    return MarginSize(appearance, contentSize());
}

RectF GUIToggleSwitch::switchArea(const Rect& c) const
{
    const double width = 2.5 * appearance.font.height();
    return {c.x + c.w - width, static_cast<double>(c.y), width, static_cast<double>(c.h)};
}

void GUIToggleSwitch::update(const WidgetContext& context)
{
    const Rect c = BoxesOf(appearance, context.position, contentSize()).content;
    const RectF s = switchArea(c);
    const bool live = context.enabled && enabled;
    cursorInside = live && s.cursorInside();
    // Must come before held is updated below, since on a release the button is already up and held
    // would be cleared. A press that began elsewhere never set held, so its release here flips
    // nothing.
    toggled = live && held && s.leftUpInside();
    if (toggled)
    {
        on = !on;
    }
    if (!live)
    {
        held = false;
    }
    else if (s.leftDownInside())
    {
        held = true;
    }
    else if (!MouseL.isHeld())
    {
        // Leaving the area with the button down keeps held, so coming back and releasing still
        // flips; a release elsewhere ends the press without a flip.
        held = false;
    }

    // Pressed anywhere on the content box counts, the label part included.
    highlight = Highlight::OfPressable(highlight, live, held && c.leftHeldInside(), cursorInside, held);
}

void GUIToggleSwitch::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize());
    const Rect& c = boxes.content;
    const double fH = appearance.font.height();
    const double h = c.h;
    const double tx = c.x + c.w - 2.5 * fH;

    const Color text = !enabled                          ? WidgetColors::DisabledText
                       : appearance.textColor.hasValue() ? appearance.textColor.value()
                                                         : WidgetColors::DefaultText;
    list.text(appearance.font, on ? labelOn : labelOff, {double(c.x), double(c.y + (c.h - labelSize().y) / 2)}, text);

    const Color track = on ? (enabled ? Color(WidgetColors::OnTrack) : Color(WidgetColors::DisabledOnTrack))
                           : (enabled ? Color(WidgetColors::OffTrack) : WidgetColors::DisabledOffTrack);
    // For a box 20 high the track is inset by 4 on each side and 12 high, with a corner radius of
    // 6, which makes its ends half circles.
    list.roundRect(RoundRect(tx + h / 5, c.y + h / 5, 2.5 * fH - 2 * h / 5, 3 * h / 5, 3 * h / 10), track);

    // The knob gets a square as high as the box, at the right end of the switch area when on and
    // at the left end when off.
    const Vec2 k = on ? Vec2(c.x + c.w - h, c.y) : Vec2(tx, c.y);
    const double r = h / 2 - 0.5;
    const RoundRect knob(k.x + 1, k.y + 1, h - 2, h - 2, r);
    if (enabled)
    {
        list.boxShadow({knob.x, knob.y, knob.w, knob.h}, {0.0, 2.5}, 2.5 * r, -r, ColorF(0, 0, 0, 0.5));
        list.roundRect(knob, WidgetColors::Face(highlight));
        list.roundRectOutline(knob, 0.4, 1.0, WidgetColors::Edge(highlight));
    }
    else
    {
        list.roundRect(knob, WidgetColors::DisabledFace);
        list.roundRectOutline(knob, 0.4, 1.0, WidgetColors::DisabledEdge);
    }
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
