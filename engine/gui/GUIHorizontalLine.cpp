/*
 * Sizes and draws a filled bar as wide as the area it is given, less what its boxes add around it.
 * The layout measures it against width 0 and draw() against the real area, since that area is
 * known only once the widgets are laid out.
 */
#include "engine/gui/GUIHorizontalLine.hpp"

#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"

#include <algorithm>

namespace sorv {

std::shared_ptr<GUIHorizontalLine> GUIHorizontalLine::make(const WidgetAppearance& appearance)
{
    return std::make_shared<GUIHorizontalLine>(1, appearance);
}

const String& GUIHorizontalLine::TypeName()
{
    static const String name = u"HorizontalLine";
    return name;
}

GUIHorizontalLine::GUIHorizontalLine(int32 thickness_, const WidgetAppearance& appearance_)
    : IWidget(appearance_), thickness(std::max(thickness_, 0))
{
}

Size GUIHorizontalLine::contentSize(int32 areaWidth) const
{
    if (appearance.width.hasValue())
    {
        return {appearance.width.value(), thickness};
    }
    // Boxes around an empty content measure just the surroundings: if they add 10, an area of 200
    // leaves 190 for the line.
    const WidgetBoxes boxes = BoxesOf(appearance, {}, {0, 0});
    // The margin box spans the area: take away what the boxes add around the content.
    return {areaWidth - boxes.margin.w, thickness};
}

Size GUIHorizontalLine::size() const
{
    return MarginSize(appearance, contentSize(0));
}

void GUIHorizontalLine::update(const WidgetContext&)
{
    // The field is public and may have been set below 0 since the constructor clamped it.
    thickness = std::max(thickness, 0);
}

void GUIHorizontalLine::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize(context.area.x));
    list.fillRect(RectF(boxes.content),
                  appearance.textColor.hasValue() ? appearance.textColor.value() : WidgetColors::DefaultText);
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
