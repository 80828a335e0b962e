#pragma once
// A one-line text entry: a click on it gives it the keyboard, typed
// characters are appended, Backspace removes the last one, Ctrl+V appends
// the clipboard's text, Enter or a click elsewhere ends the entry.

#include "engine/core/Optional.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUITextField : public IWidget
{
public:
    static std::shared_ptr<GUITextField> make(const Optional<int32>& chars, const WidgetAppearance& appearance);
    static const String& TypeName();
    static std::shared_ptr<GUITextField> Detached() { return make({}, WidgetAppearance()); }

    GUITextField(const Optional<int32>& chars_, const WidgetAppearance& appearance_)
        : IWidget(appearance_), chars(chars_)
    {
    }

    const String& typeName() const override { return TypeName(); }
    Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const WidgetContext& context) override;
    void draw(const WidgetContext& context) override;

    // The text, cut to `chars` units when that is set.
    void setText(const String& s);

    // The width in characters (8 when absent) and, when set, the most
    // UTF-16 units the text may hold.
    Optional<int32> chars;
    String text;
    double highlight = 0.0;
    // The glow's strength, 0..1, growing while active.
    double focus = 0.0;
    bool cursorInside = false;
    bool changed = false;
    bool enabled = true;
    bool active = false;

private:
    Size contentSize() const;
    // Applies the frame's typed characters (or the pasted text); true when
    // Enter ends the entry.
    bool edit();
    void cutToLimit();
};

} // namespace sorv
