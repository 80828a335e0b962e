#pragma once
// The GUI component: a handle table of GUIData and the two passes over all
// GUIs, in ascending order key, equal keys in id order in both passes.

#include "engine/core/HandleManager.hpp"
#include "engine/gui/GUIData.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/text/Font.hpp"

#include <utility>
#include <vector>

namespace sorv {

class CGUI : public ISorvantGUI
{
public:
    ~CGUI() override;

    [[nodiscard]] bool init() override;
    const Font& getDefaultFont() override { return m_defaultFont; }
    void updateAll() override;
    void drawAll() override;
    uint32 create() override;
    void release(uint32 id) override;
    std::shared_ptr<IWidget> findWidget(uint32 id, const String& typeName, const String& name) override;
    void addWidget(uint32 id, const String& name, std::shared_ptr<IWidget> widget) override;
    String title(uint32 id) override;
    void setTitle(uint32 id, const String& text) override;
    Point position(uint32 id) override;
    void setPos(uint32 id, const Point& pos) override;
    Rect rect(uint32 id) override;
    GUIAppearance& appearance(uint32 id) override;
    void recordAll() override;
    const GUIDrawList& drawList() const override { return m_drawList; }

protected:
    // A new GUI's data; null when it cannot be made.
    virtual std::shared_ptr<GUIData> makeData();

private:
    // Every GUI, the null one included, in pass order.
    std::vector<std::shared_ptr<GUIData>> inPassOrder() const;
    // The GUI of the id, or null for id 0 and for ids the table lacks.
    GUIData* live(uint32 id) const;

    HandleManager<GUIData> m_guis{u"GUI"};
    Font m_defaultFont;
    GUIDrawList m_drawList;
};

} // namespace sorv
