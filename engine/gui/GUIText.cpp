/*
 * Measures a text with its font and records it into the frame's draw list. size() and draw() both
 * measure the text anew and pass through contentSize, so the box the layout reserves is the one
 * drawn.
 */
#include "engine/gui/GUIText.hpp"

#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"

namespace sorv {

std::shared_ptr<GUIText> GUIText::make(const String& text, const WidgetAppearance& appearance)
{
    return std::make_shared<GUIText>(text, appearance);
}

const String& GUIText::TypeName()
{
    static const String name = u"Text";
    return name;
}

Size GUIText::contentSize(const Rect& region) const
{
    return {appearance.width.hasValue() ? appearance.width.value() : region.w, region.h};
}

Size GUIText::size() const
{
    return MarginSize(appearance, contentSize(appearance.font.region(text)));
}

void GUIText::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const Rect region = appearance.font.region(text);
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize(region));
    const Rect& c = boxes.content;
    const int32 alignment = appearance.alignment.hasValue() ? appearance.alignment.value() : 0;
    // In a box 100 wide, a text 60 wide starts at 20 when centred and at 40 when aligned right. A
    // text wider than the box gives a negative offset in both cases, so it runs out on the left.
    const int32 offset = alignment == 2 ? (c.w - region.w) / 2 : alignment == 1 ? c.w - region.w : 0;
    if (appearance.background.hasValue())
    {
        list.fillRect(RectF(c), appearance.background.value());
    }
    list.text(appearance.font, text, {double(c.x + offset), double(c.y)},
              appearance.textColor.hasValue() ? appearance.textColor.value() : WidgetColors::DefaultText);
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
