/*
 * Forwards the calls of a GUI handle to the engine's GUI component, passing the handle's id.
 * Guis() looks the component up anew for each operation; when there is none, edits of a window do
 * nothing and reads return empty values. A handle can therefore outlive the engine.
 */
#include "engine/gui/GUI.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/gui/GUINewLine.hpp"
#include "engine/gui/ISorvantGUI.hpp"

namespace sorv {

namespace {

ISorvantGUI* Guis()
{
    // The instance is tested first, so GetGUI is not called without an engine.
    return SorvantEngine::Instance() ? SorvantEngine::GetGUI() : nullptr;
}

} // namespace

void GUI::Handle::Release(uint32 id)
{
    // When the component is already gone there is nothing left to release.
    if (ISorvantGUI* guis = Guis())
    {
        guis->release(id);
    }
}

GUI::GUI(const GUIAppearance& appearance_)
{
    ISorvantGUI* guis = Guis();
    // The handle must be set before the appearance is copied, because id() reads it. Without a
    // component the id is 0.
    m_handle = SharedHandle<Handle>(guis ? guis->create() : 0);
    if (guis)
    {
        guis->appearance(id()) = appearance_;
    }
}

GUIAppearance& GUI::appearance() const
{
    if (ISorvantGUI* guis = Guis())
    {
        return guis->appearance(id());
    }
    // One object shared by all handles while there is no component: edits to it persist but reach
    // no window.
    static GUIAppearance detached;
    return detached;
}

String GUI::title() const
{
    ISorvantGUI* guis = Guis();
    return guis ? guis->title(id()) : String();
}

Point GUI::position() const
{
    ISorvantGUI* guis = Guis();
    return guis ? guis->position(id()) : Point{};
}

Rect GUI::rect() const
{
    ISorvantGUI* guis = Guis();
    return guis ? guis->rect(id()) : Rect{};
}

void GUI::add(std::shared_ptr<IWidget> widget) const
{
    add(String(), std::move(widget));
}

void GUI::add(const String& name, std::shared_ptr<IWidget> widget) const
{
    if (ISorvantGUI* guis = Guis())
    {
        guis->addWidget(id(), name, std::move(widget));
    }
}

void GUI::addAndBreakRow(std::shared_ptr<IWidget> widget) const
{
    addAndBreakRow(String(), std::move(widget));
}

void GUI::addAndBreakRow(const String& name, std::shared_ptr<IWidget> widget) const
{
    add(name, std::move(widget));
    // The row break is itself an unnamed widget, so it must be added right after the one it
    // follows.
    add(std::make_shared<GUINewLine>(WidgetAppearance()));
}

std::shared_ptr<IWidget> GUI::findWidget(const String& typeName, const String& name) const
{
    ISorvantGUI* guis = Guis();
    return guis ? guis->findWidget(id(), typeName, name) : nullptr;
}

void GUI::setPos(int32 x, int32 y) const
{
    if (ISorvantGUI* guis = Guis())
    {
        guis->setPos(id(), {x, y});
    }
}

void GUI::setCenter(const Point& p) const
{
    // Uses the size at the time of the call, so a later resize does not recentre the window. With
    // p (100, 100) and a 51 by 31 window the position becomes (75, 85).
    const Rect r = rect();
    setPos(p.x - r.w / 2, p.y - r.h / 2);
}

void GUI::setTitle(const String& text) const
{
    if (ISorvantGUI* guis = Guis())
    {
        guis->setTitle(id(), text);
    }
}

void GUI::show(bool on) const
{
    // Goes through appearance(), so without a component it changes the shared detached object.
    GUIAppearance& a = appearance();
    a.shown = on;
    a.enabled = on;
}

GUITextRef GUI::getText(const String& name) const
{
    // The ref wraps a shared widget; when the lookup finds none, changes made through it appear in
    // no window. The getters below work alike.
    return GUITextRef(findOrDetached<GUIText>(name));
}

GUIButtonRef GUI::getButton(const String& name) const
{
    return GUIButtonRef(findOrDetached<GUIButton>(name));
}

GUIToggleSwitchRef GUI::getToggleSwitch(const String& name) const
{
    return GUIToggleSwitchRef(findOrDetached<GUIToggleSwitch>(name));
}

GUISliderRef GUI::getSlider(const String& name) const
{
    return GUISliderRef(findOrDetached<GUISlider>(name));
}

GUITextFieldRef GUI::getTextField(const String& name) const
{
    return GUITextFieldRef(findOrDetached<GUITextField>(name));
}

const Font& GUI::DefaultFont()
{
    if (ISorvantGUI* guis = Guis())
    {
        return guis->getDefaultFont();
    }
    // Static because the function returns a reference, which must stay valid after the call.
    static const Font none;
    return none;
}

} // namespace sorv
