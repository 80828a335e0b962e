#pragma once
// A widget of a GUI. GUIs hold widgets through shared pointers, lay them out
// by size() and the row flags, and call update once per frame for every
// widget, then draw for the widgets of shown GUIs, with the same context.
// size() must depend only on the widget's own state and appearance; every
// object of a class returns the same typeName.
//
// A widget type that the typed lookup GUI::findOrDetached<W> should find
// also gives `static const String& TypeName()` and
// `static std::shared_ptr<W> Detached()` (a new widget with defaults).

#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/gui/WidgetAppearance.hpp"
#include "engine/gui/WidgetContext.hpp"

namespace sorv {

class IWidget
{
public:
    IWidget() = default;
    explicit IWidget(const WidgetAppearance& appearance_) : appearance(appearance_) {}
    virtual ~IWidget() = default;

    virtual const String& typeName() const = 0;
    // The size of the margin box.
    virtual Size size() const = 0;
    virtual bool startsRow() const = 0;
    virtual bool endsRow() const = 0;
    virtual void update(const WidgetContext& context) = 0;
    virtual void draw(const WidgetContext& context) = 0;

    WidgetAppearance appearance;
};

} // namespace sorv
