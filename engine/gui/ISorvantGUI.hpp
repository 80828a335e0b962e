#pragma once
// The GUI component: every GUI window of the process, by id (0 the null
// GUI), updated and drawn once per frame by the system frame. Application
// thread only.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/String.hpp"
#include "engine/gui/GUIAppearance.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>

namespace sorv {

class Font;
class GUIDrawList;

class ISorvantGUI : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual const Font& getDefaultFont() = 0;
    virtual void updateAll() = 0;
    // recordAll, then the list replayed into the 2D renderer and the fonts.
    virtual void drawAll() = 0;
    // 0 when the GUI could not be made.
    virtual uint32 create() = 0;
    virtual void release(uint32 id) = 0;
    // The first widget of that exact type name and name; empty when none.
    virtual std::shared_ptr<IWidget> findWidget(uint32 id, const String& typeName, const String& name) = 0;
    virtual void addWidget(uint32 id, const String& name, std::shared_ptr<IWidget> widget) = 0;
    virtual String title(uint32 id) = 0;
    virtual void setTitle(uint32 id, const String& text) = 0;
    virtual Point position(uint32 id) = 0;
    virtual void setPos(uint32 id, const Point& pos) = 0;
    virtual Rect rect(uint32 id) = 0;
    // The live settings; changes take effect in the next pass.
    virtual GUIAppearance& appearance(uint32 id) = 0;

    // The draw pass without the replay: this frame's records of every GUI.
    virtual void recordAll() = 0;
    // What the last draw pass recorded.
    virtual const GUIDrawList& drawList() const = 0;
};

} // namespace sorv
