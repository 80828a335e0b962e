#pragma once
// Ends the row it is added in, which is then at least one font height high.
// It draws nothing.

#include "engine/gui/IWidget.hpp"

namespace sorv {

class GUINewLine : public IWidget
{
public:
    static const String& TypeName();

    using IWidget::IWidget;

    const String& typeName() const override { return TypeName(); }
    // (0, font height): margins and paddings are not counted.
    Size size() const override { return {0, appearance.font.height()}; }
    bool startsRow() const override { return false; }
    bool endsRow() const override { return true; }
    void update(const WidgetContext&) override {}
    void draw(const WidgetContext&) override {}
};

} // namespace sorv
