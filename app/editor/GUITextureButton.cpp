/*
 * Sizes, hit-tests and paints a button whose face is a region of a texture. The layout size and
 * the clickable rectangle both start from faceSize(), so a new region changes them together.
 * update() turns the mouse state into held, cursorInside and clicked; draw() reads the first two
 * and changes none of them.
 */
#include "app/editor/GUITextureButton.hpp"

#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/window/KeyCodes.hpp"

namespace fumenta {

using sorv::Color;
using sorv::ColorF;
using sorv::Rect;
using sorv::RectF;
using sorv::Size;
using sorv::Vec2;

std::shared_ptr<GUITextureButton> GUITextureButton::make(const sorv::TextureSlice& region,
                                                         const sorv::WidgetAppearance& appearance)
{
    return std::make_shared<GUITextureButton>(region, appearance);
}

const sorv::String& GUITextureButton::TypeName()
{
    static const sorv::String name = u"TextureButton";
    return name;
}

Size GUITextureButton::faceSize() const
{
    // The cast drops the fraction: a region 47.9 wide gives a face of 47.
    return {static_cast<sorv::int32>(region.width), static_cast<sorv::int32>(region.height)};
}

Size GUITextureButton::size() const
{
    return sorv::MarginSize(appearance, faceSize());
}

void GUITextureButton::update(const sorv::WidgetContext& context)
{
    const Rect face = sorv::BoxesOf(appearance, context.position, faceSize()).content;
    const bool live = context.enabled && enabled;
    cursorInside = live && face.cursorInside();
    // Reads held as the previous update left it, so this has to run before the block below clears
    // it on release. A press that began elsewhere never set held and gives no click.
    clicked = live && held && face.leftUpInside();
    if (enabled && face.leftDownInside())
    {
        held = true;
    }
    else if (!live || !sorv::MouseL.isHeld())
    {
        // While the mouse button stays down on a live widget neither branch runs, so held survives
        // the cursor leaving the face, and dragging off and back still clicks.
        held = false;
    }
}

void GUITextureButton::draw(const sorv::WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    sorv::GUIDrawList& list = *context.drawList;
    const sorv::WidgetBoxes boxes = sorv::BoxesOf(appearance, context.position, faceSize());
    const Rect& face = boxes.content;
    const Vec2 at(face.x, face.y);
    const RectF drawn(face.x, face.y, region.width, region.height);
    if (enabled)
    {
        // The missing shadow and the darker tint make a held face look pressed in.
        if (!held)
        {
            list.boxShadow(RectF(Rect(face.x + 1, face.y, face.w - 2, face.h)), {0.0, 3.2}, 7.0, -2.0,
                           ColorF(0, 0, 0, 0.5));
        }
        list.texture(region, at, held ? Color(240, 240, 240, 255) : Color(255, 255, 255, 255));
        if (cursorInside)
        {
            list.fillRect(drawn, Color(255, 255, 255, 40));
        }
    }
    else
    {
        // Paled by a half-white veil.
        list.texture(region, at, Color(255, 255, 255, 255));
        list.fillRect(drawn, Color(255, 255, 255, 127));
    }
    if (context.debugBoxes)
    {
        sorv::RecordDebugBoxes(list, boxes);
    }
}

GUITextureButtonRef GetTextureButton(const sorv::GUI& gui, const sorv::String& name)
{
    // The reference's constructor dereferences the pointer at once, so the lookup must yield a
    // widget even for an unknown name.
    return GUITextureButtonRef(gui.findOrDetached<GUITextureButton>(name));
}

} // namespace fumenta
