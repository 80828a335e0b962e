/*
 * Keeps a line of text that the keyboard edits at its end, and records its box, glow, text and
 * caret. Each update decides from a mouse press whether the field is active; while it is, edit()
 * applies the frame's input and cutToLimit() then trims the result. The draw reads the state the
 * update left: active picks the look, focus scales the glow and highlight tints the face. changed
 * describes the latest update alone.
 */
#include "engine/gui/GUITextField.hpp"

#include "engine/core/MillisecondClock.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/TextUnits.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "engine/window/Clipboard.hpp"
#include "engine/window/Input.hpp"
#include "engine/window/KeyCodes.hpp"

#include <algorithm>

namespace sorv {

std::shared_ptr<GUITextField> GUITextField::make(const Optional<int32>& chars, const WidgetAppearance& appearance)
{
    return std::make_shared<GUITextField>(chars, appearance);
}

const String& GUITextField::TypeName()
{
    static const String name = u"TextField";
    return name;
}

Size GUITextField::contentSize() const
{
    const int32 fH = appearance.font.height();
    const int32 n = chars.hasValue() ? chars.value() : 8;
    // For a font height of 20 and no set count this gives 20 + 8 * 20 * 0.8 = 148, and the box is
    // 24 high. A set width replaces this sum, but chars still limits the text.
    const int32 w = appearance.width.hasValue() ? appearance.width.value() : static_cast<int32>(fH + n * fH * 0.8);
    return {w, static_cast<int32>(fH * 1.2)};
}

Size GUITextField::size() const
{
    return MarginSize(appearance, contentSize());
}

void GUITextField::cutToLimit()
{
    if (chars.hasValue())
    {
        // A negative limit counts as 0; cast directly it would become a huge unsigned count and
        // cut nothing.
        text = TextUnits::FirstUnits(text, static_cast<std::size_t>(std::max(chars.value(), 0)));
    }
}

void GUITextField::setText(const String& s)
{
    text = s;
    cutToLimit();
}

bool GUITextField::edit()
{
    String typed = Input::TypedChars();
    const bool paste = KeyControl.isHeld() && KeyV.wentDown();
    if (paste)
    {
        // The clipboard's text replaces the characters typed in this frame rather than joining
        // them.
        typed = Clipboard::GetText();
    }
    bool enter = false;
    for (const char16_t c : typed)
    {
        // Control characters below 32 and from 127 to 159 are not appended, so a pasted line feed
        // or tab never reaches the text. Backspace and carriage return are picked out below.
        if (c >= 32 && !(c >= 127 && c <= 159))
        {
            text.push_back(c);
            changed = true;
        }
        else if (c == 8)
        {
            if (!text.empty())
            {
                TextUnits::RemoveLastCharacter(text);
                changed = true;
            }
        }
        else if (c == 13)
        {
            enter = true;
            changed = true;
        }
    }
    // A paste keeps the entry open even when it brought a carriage return.
    return enter && !paste;
}

void GUITextField::update(const WidgetContext& context)
{
    const Rect c = BoxesOf(appearance, context.position, contentSize()).content;
    const bool live = context.enabled && enabled;
    cursorInside = live && c.cursorInside();
    changed = false;
    if (MouseL.wentDown())
    {
        active = cursorInside;
        if (!active)
        {
            focus = 0.0;
        }
    }
    if (!live)
    {
        highlight = 0.0;
        focus = 0.0;
        active = false;
        return;
    }
    if (active)
    {
        const bool enter = edit();
        // edit() appends without checking the limit, so the cut has to follow it.
        cutToLimit();
        focus = std::min(focus + 0.2, 1.0);
        if (enter)
        {
            active = false;
        }
    }
    highlight = cursorInside ? Highlight::Hovered(highlight) : Highlight::Resting(highlight);
}

void GUITextField::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize());
    const Rect& c = boxes.content;
    const int32 fH = appearance.font.height();

    Color border;
    if (enabled && active)
    {
        list.boxShadow(RectF(c), {0.0, 0.0}, 6.0 * focus, 2.0 * focus, ColorF(0.2, 0.6, 0.9, 1.0));
        list.fillRect(RectF(c), Color(255, 255, 255, 255));
        border = ColorF(0.1, 0.5, 1.0, 1.0);
    }
    else if (enabled)
    {
        list.fillRect(RectF(c), WidgetColors::Face(highlight));
        border = Color(127, 127, 127, 255);
    }
    else
    {
        list.fillRect(RectF(c), Color(250, 250, 250, 255));
        border = Color(216, 216, 216, 255);
    }
    list.rectOutline(c, 1.0, 0.0, border);

    const Color ink = !enabled                          ? WidgetColors::DisabledText
                      : appearance.textColor.hasValue() ? appearance.textColor.value()
                                                        : WidgetColors::DefaultText;
    const Rect region = appearance.font.region(text);
    const Vec2 p(c.x + fH / 2, c.y + (c.h - region.h) / 2);
    const RectF r(region.x + p.x, region.y + p.y, region.w, region.h);
    if (active)
    {
        list.fillRect(r, Color(255, 255, 255, 255));
        list.text(appearance.font, text, p, ink);
        // The caret shows for 530 ms and hides for the next 530.
        if (MillisecondClock::Now() % 1060 < 530)
        {
            list.line(Line(r.x + r.w + 1, r.y + 2, r.x + r.w + 1, r.y + r.h - 3), 1.0, Color(0, 0, 0, 255));
        }
    }
    else
    {
        // The text starts half a font height in, so that much and 2 more are taken off the width.
        // At rest the text is cut to what fits there; while active it is recorded whole.
        const int32 n = appearance.font.fitCount(text, c.w - fH / 2 - 2);
        list.text(appearance.font, TextUnits::FirstUnits(text, static_cast<std::size_t>(std::max(n, 0))), p, ink);
    }
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
