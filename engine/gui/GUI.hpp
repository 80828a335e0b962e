#pragma once
// A shared handle on a GUI window of the GUI component; the empty handle is
// id 0, the null GUI. Copies share the id; the last copy releases the GUI
// while the engine and its GUI component exist.

#include "engine/core/SorvantHandle.hpp"
#include "engine/gui/GUIAppearance.hpp"
#include "engine/gui/GUIRefs.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class GUI
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    GUI() = default;
    explicit GUI(const GUIAppearance& appearance);

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    void release() { m_handle.release(); }

    GUIAppearance& appearance() const;
    String title() const;
    Point position() const;
    Rect rect() const;

    void add(std::shared_ptr<IWidget> widget) const;
    void add(const String& name, std::shared_ptr<IWidget> widget) const;
    // The widget, then a row break.
    void addAndBreakRow(std::shared_ptr<IWidget> widget) const;
    void addAndBreakRow(const String& name, std::shared_ptr<IWidget> widget) const;

    std::shared_ptr<IWidget> findWidget(const String& typeName, const String& name) const;
    void setPos(int32 x, int32 y) const;
    // Centred on p, halves truncated toward zero.
    void setCenter(const Point& p) const;
    void setTitle(const String& text) const;
    // Shown and enabled together.
    void show(bool on) const;

    // By name: the first widget of exactly that type, else a new detached
    // one with defaults, which no GUI updates or draws.
    GUITextRef getText(const String& name) const;
    GUIButtonRef getButton(const String& name) const;
    GUIToggleSwitchRef getToggleSwitch(const String& name) const;
    GUISliderRef getSlider(const String& name) const;
    GUITextFieldRef getTextField(const String& name) const;

    // The typed lookup for any widget class W that gives W::TypeName() and
    // W::Detached(), the engine's and those defined elsewhere. A widget
    // that carries the type name but is not a W counts as no match.
    template <class W> std::shared_ptr<W> findOrDetached(const String& name) const
    {
        if (std::shared_ptr<W> found = std::dynamic_pointer_cast<W>(findWidget(W::TypeName(), name)))
        {
            return found;
        }
        return W::Detached();
    }

    // The GUI component's default font (empty before the engine starts).
    static const Font& DefaultFont();

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
