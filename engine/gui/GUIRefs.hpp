/*
 * Gives callers direct access to the state of a widget whose type they know. Each record owns a
 * share of the widget and its references point into that same object, so they stay valid while
 * widget is left in place. References cannot be rebound: a record can be copied, which yields a
 * second handle to the same widget, but not assigned.
 */
#pragma once
// What the typed lookups return: the widget, kept alive by the record, with
// references into its state. Writing through them changes the live widget;
// a size change shows from the next update pass.

#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUITextField.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"

#include <memory>

namespace sorv {

struct GUITextRef
{
    // Members are initialised in the order of their declaration, so widget must stay declared
    // first: the references read it, and w is empty after the move. The pointer must not be null,
    // as it is dereferenced at once. The records below follow the same rule.
    explicit GUITextRef(std::shared_ptr<GUIText> w)
        : widget(std::move(w)), text(widget->text), appearance(widget->appearance)
    {
    }

    std::shared_ptr<GUIText> widget;
    String& text;
    WidgetAppearance& appearance;
};

struct GUIButtonRef
{
    explicit GUIButtonRef(std::shared_ptr<GUIButton> w)
        : widget(std::move(w)), enabled(widget->enabled), label(widget->label), appearance(widget->appearance)
    {
    }

    bool wasClicked() const { return widget->clicked; }

    std::shared_ptr<GUIButton> widget;
    bool& enabled;
    String& label;
    WidgetAppearance& appearance;
};

struct GUIToggleSwitchRef
{
    explicit GUIToggleSwitchRef(std::shared_ptr<GUIToggleSwitch> w)
        : widget(std::move(w)), enabled(widget->enabled), labelOff(widget->labelOff), labelOn(widget->labelOn),
          appearance(widget->appearance)
    {
    }

    bool isOn() const { return widget->on; }

    std::shared_ptr<GUIToggleSwitch> widget;
    bool& enabled;
    String& labelOff;
    String& labelOn;
    WidgetAppearance& appearance;
};

struct GUISliderRef
{
    explicit GUISliderRef(std::shared_ptr<GUISlider> w)
        : widget(std::move(w)), enabled(widget->enabled), appearance(widget->appearance)
    {
    }

    double value() const { return widget->value(); }
    // Can be const because it changes the widget, not the record.
    void setValue(double v) const { widget->setValue(v); }
    bool hasChanged() const { return widget->changed; }

    std::shared_ptr<GUISlider> widget;
    bool& enabled;
    WidgetAppearance& appearance;
};

struct GUITextFieldRef
{
    explicit GUITextFieldRef(std::shared_ptr<GUITextField> w)
        : widget(std::move(w)), enabled(widget->enabled), active(widget->active), appearance(widget->appearance)
    {
    }

    String& text() const { return widget->text; }
    void setText(const String& s) const { widget->setText(s); }

    std::shared_ptr<GUITextField> widget;
    bool& enabled;
    bool& active;
    WidgetAppearance& appearance;
};

} // namespace sorv
