#pragma once
// A horizontal slider: the knob's place on the track maps linearly onto
// min..max (max may be below min: the mapping then runs backward).

#include "engine/core/Optional.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUISlider : public IWidget
{
public:
    // The track is 5 font heights long.
    static std::shared_ptr<GUISlider> make(double min, double max, double initial, const WidgetAppearance& appearance);
    // A length below 1 is taken as 1, so the mapping never divides by 0.
    static std::shared_ptr<GUISlider> make(int32 length, double min, double max, double initial,
                                           const WidgetAppearance& appearance);
    static const String& TypeName();
    static std::shared_ptr<GUISlider> Detached();

    GUISlider(int32 length_, double min_, double max_, double initial, const WidgetAppearance& appearance_);

    const String& typeName() const override { return TypeName(); }
    Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const WidgetContext& context) override;
    void draw(const WidgetContext& context) override;

    double value() const;
    // Clamped into the range; it never sets `changed` nor touches a drag.
    void setValue(double v);

    double highlight = 0.0;
    double min = 0.0;
    double max = 0.0;
    // While dragged: x = the knob position at the press in whole pixels,
    // y = the cursor x that corresponds to it.
    Optional<Point> dragAnchor;
    double knobPos = 0.0;
    int32 length = 1;
    bool changed = false;
    bool cursorInside = false;
    bool enabled = true;

private:
    Size contentSize() const;
    // The knob's place for a value; 0 for an empty range or a NaN.
    double knobFor(double v) const;
};

} // namespace sorv
