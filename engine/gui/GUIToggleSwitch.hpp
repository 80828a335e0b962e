#pragma once
// An on/off switch at the right end of its content box, with a label that
// follows the state on its left. Only the switch area takes clicks.

#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUIToggleSwitch : public IWidget
{
public:
    static std::shared_ptr<GUIToggleSwitch> make(const String& labelOff, const String& labelOn,
                                                 const WidgetAppearance& appearance);
    static const String& TypeName();
    static std::shared_ptr<GUIToggleSwitch> Detached() { return make({}, {}, WidgetAppearance()); }

    GUIToggleSwitch(const String& labelOff_, const String& labelOn_, const WidgetAppearance& appearance_)
        : IWidget(appearance_), labelOff(labelOff_), labelOn(labelOn_)
    {
    }

    const String& typeName() const override { return TypeName(); }
    Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const WidgetContext& context) override;
    void draw(const WidgetContext& context) override;

    // The switch area of a content box: the right 2.5 font heights.
    RectF switchArea(const Rect& content) const;

    double highlight = 0.0;
    bool on = false;
    bool toggled = false;
    bool held = false;
    bool cursorInside = false;
    bool enabled = true;
    String labelOff;
    String labelOn;

private:
    // The larger width and height of the two labels: one size in both states.
    Size labelSize() const;
    Size contentSize() const;
};

} // namespace sorv
