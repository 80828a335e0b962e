#pragma once
// A push button with a text label; `clicked` is true in the update in which
// a press that began on it ends with the release over it.

#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUIButton : public IWidget
{
public:
    static std::shared_ptr<GUIButton> make(const String& label, const WidgetAppearance& appearance);
    static const String& TypeName();
    static std::shared_ptr<GUIButton> Detached() { return make({}, WidgetAppearance()); }

    GUIButton(const String& label_, const WidgetAppearance& appearance_) : IWidget(appearance_), label(label_) {}

    const String& typeName() const override { return TypeName(); }
    Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const WidgetContext& context) override;
    void draw(const WidgetContext& context) override;

    double highlight = 0.0;
    bool held = false;
    bool cursorInside = false;
    bool clicked = false;
    bool enabled = true;
    String label;

private:
    Size contentSize() const;
};

} // namespace sorv
