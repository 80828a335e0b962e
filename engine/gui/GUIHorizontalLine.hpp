#pragma once
// A line across the GUI's widget area, in a row of its own. Without a fixed
// width it adds no width to the layout.

#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUIHorizontalLine : public IWidget
{
public:
    // Thickness 1.
    static std::shared_ptr<GUIHorizontalLine> make(const WidgetAppearance& appearance);
    static const String& TypeName();

    GUIHorizontalLine(int32 thickness_, const WidgetAppearance& appearance_);

    const String& typeName() const override { return TypeName(); }
    // Laid out for an area width of 0.
    Size size() const override;
    bool startsRow() const override { return true; }
    bool endsRow() const override { return true; }
    void update(const WidgetContext&) override;
    void draw(const WidgetContext& context) override;

    // At least 0.
    int32 thickness = 1;

private:
    Size contentSize(int32 areaWidth) const;
};

} // namespace sorv
