/*
 * Keeps the GUIs in a handle table and runs the passes over them. updateAll lays out each GUI,
 * handles dragging and updates its widgets; drawAll records the visible GUIs into one draw list,
 * then replays it. init must come first, since it sets the default font and adds the null GUI.
 * Adding widgets and setting titles or positions go through live(), which refuses the null GUI.
 */
#include "engine/gui/CGUI.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/gui/GUIDrag.hpp"
#include "engine/gui/GUIFrameDrawing.hpp"
#include "engine/gui/GUILayout.hpp"

#include <algorithm>
#include <new>

namespace sorv {

namespace {

// The order matters: the drag works on a GUI already laid out, and the widget contexts are built
// after the drag may have moved it.
void UpdateGUI(GUIData& gui)
{
    LayOutAll(gui);
    if (gui.appearance.movable && gui.appearance.hasTitle)
    {
        DragAndClamp(gui, DragInput::Current());
    }
    // The update ignores `shown`: a hidden GUI is laid out and its widgets
    // are updated with the GUI's enabled flag.
    for (const WidgetEntry& entry : gui.widgets)
    {
        entry.widget->update(ContextOf(gui, entry));
    }
}

void RecordGUI(GUIDrawList& list, const GUIData& gui)
{
    // A GUI without widgets records nothing, not even its frame.
    if (gui.widgets.empty() || !gui.appearance.shown)
    {
        return;
    }
    // The frame goes in first, so the widgets follow it in the list.
    RecordFrame(list, gui);
    for (const WidgetEntry& entry : gui.widgets)
    {
        WidgetContext context = ContextOf(gui, entry);
        context.drawList = &list;
        entry.widget->draw(context);
    }
}

bool IsControl(char16_t c)
{
    // True for 0 to 31 and 127 to 159, so tabs and line breaks count as control characters.
    return c <= 31 || (c >= 127 && c <= 159);
}

} // namespace

CGUI::~CGUI()
{
    // Widgets the application still holds outlive their GUIs.
    m_guis.clear();
    m_defaultFont.release();
}

std::shared_ptr<GUIData> CGUI::makeData()
{
    // The nothrow form turns a failed allocation of the GUIData into null, which init and create
    // test for.
    return std::shared_ptr<GUIData>(new (std::nothrow) GUIData());
}

bool CGUI::init()
{
    // Set before makeData: GUIData holds a GUIAppearance, whose constructor reads
    // GUI::DefaultFont().
    m_defaultFont = Font(11, u"M+ 1p medium", FontVariant::Plain);
    std::shared_ptr<GUIData> null = makeData();
    if (!null)
    {
        Logger::Write(LogLevel::Fail, u"CGUI: Null GUI の作成に失敗しました。");
        return false;
    }
    m_guis.addNull(std::move(null));
    return true;
}

uint32 CGUI::create()
{
    std::shared_ptr<GUIData> data = makeData();
    if (!data)
    {
        Logger::Write(LogLevel::Fail, u"CGUI: GUI の作成に失敗しました。");
        // 0 is also the null GUI's id, so a handle made from it counts as empty.
        return 0;
    }
    return m_guis.add(std::move(data));
}

void CGUI::release(uint32 id)
{
    // The null GUI must stay in the table, as lookups compare against it.
    if (id == 0)
    {
        return;
    }
    m_guis.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

GUIData* CGUI::live(uint32 id) const
{
    if (id == 0)
    {
        return nullptr;
    }
    const auto data = m_guis.get(id);
    const auto null = m_guis.get(0);
    // A lookup that yields the null GUI counts as no match. The raw pointer is valid only while
    // something else, normally the table, still shares the GUI.
    return data && data != null ? data.get() : nullptr;
}

std::vector<std::shared_ptr<GUIData>> CGUI::inPassOrder() const
{
    // Copies the shared pointers, so a widget that creates or releases GUIs during a pass does not
    // disturb the loop, and a released GUI lives until the pass ends.
    std::vector<std::pair<uint32, std::shared_ptr<GUIData>>> entries(m_guis.begin(), m_guis.end());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b)
              {
                  const int32 ka = a.second->appearance.orderKey;
                  const int32 kb = b.second->appearance.orderKey;
                  // Keys 5, 0 and 0 for ids 1, 2 and 3 give the order 2, 3, 1. Comparing instead
                  // of subtracting keeps extreme keys from overflowing.
                  return ka != kb ? ka < kb : a.first < b.first;
              });
    std::vector<std::shared_ptr<GUIData>> guis;
    guis.reserve(entries.size());
    for (auto& entry : entries)
    {
        guis.push_back(std::move(entry.second));
    }
    return guis;
}

void CGUI::updateAll()
{
    for (const std::shared_ptr<GUIData>& gui : inPassOrder())
    {
        UpdateGUI(*gui);
    }
}

void CGUI::recordAll()
{
    // Starts from an empty list, so repeated recordings do not pile up.
    m_drawList.clear();
    for (const std::shared_ptr<GUIData>& gui : inPassOrder())
    {
        RecordGUI(m_drawList, *gui);
    }
}

void CGUI::drawAll()
{
    recordAll();
    m_drawList.replay();
}

std::shared_ptr<IWidget> CGUI::findWidget(uint32 id, const String& typeName, const String& name)
{
    const auto gui = m_guis.get(id);
    if (!gui)
    {
        return nullptr;
    }
    for (const WidgetEntry& entry : gui->widgets)
    {
        // Type and name must both match; among duplicates the widget added first wins.
        if (entry.widget->typeName() == typeName && entry.name == name)
        {
            return entry.widget;
        }
    }
    return nullptr;
}

void CGUI::addWidget(uint32 id, const String& name, std::shared_ptr<IWidget> widget)
{
    GUIData* gui = live(id);
    if (!gui || !widget)
    {
        return;
    }
    gui->widgets.push_back({name, {}, std::move(widget)});
    // Lays out the new entry at once instead of waiting for the next updateAll.
    LayOutEntry(*gui, gui->widgets.back());
}

String CGUI::title(uint32 id)
{
    const auto gui = m_guis.get(id);
    return gui ? gui->title : String();
}

void CGUI::setTitle(uint32 id, const String& text)
{
    GUIData* gui = live(id);
    if (!gui)
    {
        return;
    }
    gui->title.clear();
    // Drops control characters: A, tab, B is stored as AB. Even an empty result switches the title
    // on below.
    std::copy_if(text.begin(), text.end(), std::back_inserter(gui->title), [](char16_t c) { return !IsControl(c); });
    gui->appearance.hasTitle = true;
}

Point CGUI::position(uint32 id)
{
    const auto gui = m_guis.get(id);
    return gui ? gui->position : Point{};
}

void CGUI::setPos(uint32 id, const Point& pos)
{
    if (GUIData* gui = live(id))
    {
        gui->position = pos;
    }
}

Rect CGUI::rect(uint32 id)
{
    const auto gui = m_guis.get(id);
    return gui ? GUIRect(*gui) : Rect{};
}

GUIAppearance& CGUI::appearance(uint32 id)
{
    // Does not use live(), so id 0 gives the null GUI's own appearance.
    const auto gui = m_guis.get(id);
    if (!gui)
    {
        // Before init there is no null GUI to edit.
        static GUIAppearance unused;
        return unused;
    }
    return gui->appearance;
}

} // namespace sorv
