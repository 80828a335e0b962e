/*
 * Measures, tracks and records a push button whose size follows its label. update() turns the
 * mouse state into held, clicked and highlight, and draw() only reads them, so it shows the state
 * of the last update. Both take the content box from the same contentSize() and position, which
 * keeps the clickable area and the drawn face aligned.
 */
#include "engine/gui/GUIButton.hpp"

#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "engine/window/KeyCodes.hpp"

namespace sorv {

std::shared_ptr<GUIButton> GUIButton::make(const String& label, const WidgetAppearance& appearance)
{
    return std::make_shared<GUIButton>(label, appearance);
}

const String& GUIButton::TypeName()
{
    static const String name = u"Button";
    return name;
}

Size GUIButton::contentSize() const
{
    const Rect label_ = appearance.font.region(label);
    const int32 fH = appearance.font.height();
    // The text gets 1.25 font heights of room on either side: height 20 and a label 60 wide give
    // 50 + 60 = 110. A fixed width replaces the whole sum.
    const int32 w = appearance.width.hasValue() ? appearance.width.value() : static_cast<int32>(2.5 * fH + label_.w);
    return {w, static_cast<int32>(label_.h * 1.2)};
}

Size GUIButton::size() const
{
    return MarginSize(appearance, contentSize());
}

void GUIButton::update(const WidgetContext& context)
{
    const Rect c = BoxesOf(appearance, context.position, contentSize()).content;
    const bool live = context.enabled && enabled;
    cursorInside = live && c.cursorInside();
    // Reads held as the previous update left it, so this must come before held changes below: on
    // the release held is still true here and is cleared afterwards, which limits clicked to one
    // update.
    clicked = live && held && c.leftUpInside();
    if (enabled && c.leftDownInside())
    {
        // Marked even in a disabled GUI; the next update clears it unless
        // the GUI is enabled again by then.
        held = true;
    }
    else if (!live || !MouseL.isHeld())
    {
        held = false;
    }

    // Comes last because it needs the new held.
    highlight = Highlight::OfPressable(highlight, live, held && c.leftHeldInside(), cursorInside, held);
}

void GUIButton::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize());
    const Rect& c = boxes.content;
    const Rect label_ = appearance.font.region(label);
    const Vec2 labelPos(c.x + (c.w - label_.w) / 2, c.y + (c.h - label_.h) / 2);
    const RoundRect face(c.x, c.y, c.w, c.h, 7.0);
    if (enabled)
    {
        if (!held)
        {
            // A held button loses its shadow and so looks pushed in.
            list.boxShadow(RectF(Rect(c.x + 1, c.y, c.w - 2, c.h)), {0.0, 3.2}, 7.0, -2.0, ColorF(0, 0, 0, 0.5));
        }
        list.roundRect(face, WidgetColors::Face(highlight));
        list.roundRectOutline(face, 0.5, 0.5, WidgetColors::Edge(highlight));
        list.text(appearance.font, label, labelPos,
                  appearance.textColor.hasValue() ? appearance.textColor.value() : WidgetColors::DefaultText);
    }
    else
    {
        list.roundRect(face, WidgetColors::DisabledFace);
        list.roundRectOutline(face, 0.5, 0.5, WidgetColors::DisabledEdge);
        list.text(appearance.font, label, labelPos, WidgetColors::DisabledText);
    }
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
