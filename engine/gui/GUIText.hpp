#pragma once
// A text, possibly of several lines; with a fixed width it is aligned left,
// right or centred in it, and may run past it.

#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUIText : public IWidget
{
public:
    static std::shared_ptr<GUIText> make(const String& text, const WidgetAppearance& appearance);
    static const String& TypeName();
    static std::shared_ptr<GUIText> Detached() { return make({}, WidgetAppearance()); }

    GUIText(const String& text_, const WidgetAppearance& appearance_) : IWidget(appearance_), text(text_) {}

    const String& typeName() const override { return TypeName(); }
    Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const WidgetContext&) override {}
    void draw(const WidgetContext& context) override;

    String text;

private:
    Size contentSize(const Rect& region) const;
};

} // namespace sorv
