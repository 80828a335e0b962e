/*
 * Answers the window layer from plain fields, with no real window system behind them. Test setters
 * choose the state and which calls fail; the backend calls change the same fields, record many of
 * their requests in m_calls and, where the window layer expects a report back, append an event
 * through push. pollEvent hands events out in the order they were queued. One mutex guards this
 * state and is not recursive, so a method that both changes state and reports it releases the lock
 * before calling push.
 */
#include "platform/window/ScriptedWindowBackend.hpp"

#include <algorithm>
#include <utility>

namespace sorv::platform::window {

namespace {

// Builds an event whose x and y mean what the kind needs: a size for SizeChanged, a position for
// Moved, and zeros for kinds that carry neither.
InputEvent Event(InputEventKind kind, std::int32_t x = 0, std::int32_t y = 0)
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

} // namespace

ScriptedWindowBackend::ScriptedWindowBackend()
{
    m_display.width = 1280;
    m_display.height = 1024;
    // The usable area starts out as the whole display, so nothing is held back for panels until a
    // test calls setDisplay.
    m_display.usable = {0, 0, 1280, 1024};
}

void ScriptedWindowBackend::queue(const InputEvent& event)
{
    push(event);
}

// Takes the lock itself, so it must be called without it; a caller that still held m_mutex would
// deadlock. The focus flag follows the event as it is queued, not as it is polled: after
// queue(FocusLost), flags().focused is false even while the event still waits in m_events.
void ScriptedWindowBackend::push(InputEvent event)
{
    std::lock_guard lock(m_mutex);
    // Focus changes move the flag when they happen, as the real system does.
    if (event.kind == InputEventKind::FocusGained || event.kind == InputEventKind::FocusLost)
    {
        m_flags.focused = event.kind == InputEventKind::FocusGained;
    }
    m_events.push_back(std::move(event));
}

void ScriptedWindowBackend::setStartSucceeds(bool succeeds)
{
    std::lock_guard lock(m_mutex);
    m_startSucceeds = succeeds;
}

void ScriptedWindowBackend::setCreateSucceeds(bool succeeds)
{
    std::lock_guard lock(m_mutex);
    m_createSucceeds = succeeds;
}

void ScriptedWindowBackend::setIconSucceeds(bool succeeds)
{
    std::lock_guard lock(m_mutex);
    m_iconSucceeds = succeeds;
}

std::vector<std::uint8_t> ScriptedWindowBackend::icon() const
{
    std::lock_guard lock(m_mutex);
    return m_icon;
}

std::int32_t ScriptedWindowBackend::iconWidth() const
{
    std::lock_guard lock(m_mutex);
    return m_iconWidth;
}

void ScriptedWindowBackend::setDisplay(const DisplayInfo& display)
{
    std::lock_guard lock(m_mutex);
    m_display = display;
}

void ScriptedWindowBackend::setBorders(const Borders& borders)
{
    std::lock_guard lock(m_mutex);
    m_borders = borders;
}

void ScriptedWindowBackend::setCursor(ScreenPoint cursor)
{
    std::lock_guard lock(m_mutex);
    m_cursor = cursor;
}

void ScriptedWindowBackend::setTouchScreen(bool present)
{
    std::lock_guard lock(m_mutex);
    m_touchScreen = present;
}

void ScriptedWindowBackend::setSystemCursorsLoad(bool load)
{
    std::lock_guard lock(m_mutex);
    m_cursorsLoad = load;
}

// Returns a copy made under the lock, so a test can compare its counts while other threads go on
// calling the backend.
ScriptedCalls ScriptedWindowBackend::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

bool ScriptedWindowBackend::start()
{
    std::lock_guard lock(m_mutex);
    return m_startSucceeds;
}

std::string ScriptedWindowBackend::startError() const
{
    std::lock_guard lock(m_mutex);
    return m_startSucceeds ? "" : "the script refuses the start";
}

// A refused creation leaves title, area and recorded style as they were. A successful one queues
// no event; the first report comes from show or a later change.
bool ScriptedWindowBackend::create(const WindowCreation& creation)
{
    std::lock_guard lock(m_mutex);
    if (!m_createSucceeds)
    {
        return false;
    }
    m_exists = true;
    m_title = creation.title;
    m_area = {creation.x, creation.y, creation.width, creation.height};
    m_calls.bordered = creation.bordered;
    m_calls.resizable = creation.resizable;
    return true;
}

void ScriptedWindowBackend::destroy()
{
    std::lock_guard lock(m_mutex);
    m_exists = false;
    // Visible, focused, minimized and maximized all fall back to their defaults. Events already
    // queued stay and can still be polled.
    m_flags = {};
}

void ScriptedWindowBackend::show()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls.show;
        m_flags.visible = true;
    }
    // Queued after the visible flag is set, so whoever polls the focus event already finds the
    // window visible; push sets the focused flag.
    push(Event(InputEventKind::FocusGained));
}

void ScriptedWindowBackend::setTitle(const std::string& title)
{
    std::lock_guard lock(m_mutex);
    ++m_calls.setTitle;
    m_title = title;
}

std::string ScriptedWindowBackend::title() const
{
    std::lock_guard lock(m_mutex);
    return m_title;
}

bool ScriptedWindowBackend::setIcon(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t)
{
    std::lock_guard lock(m_mutex);
    // Counted before the refusal, so failed attempts show in the count too, while the last
    // accepted icon stays in place.
    ++m_calls.setIcon;
    if (!m_iconSucceeds)
    {
        return false;
    }
    m_icon = rgba;
    m_iconWidth = width;
    return true;
}

void ScriptedWindowBackend::setClientSize(std::int32_t width, std::int32_t height)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls.setClientSize;
        // Asking for the present size is counted but reports nothing. With an area of 800 x 600, a
        // second request for 800 x 600 raises the count and queues no SizeChanged, which keeps a
        // handler that sets the size again from feeding itself events.
        if (width == m_area.width && height == m_area.height)
        {
            return;
        }
        m_area.width = width;
        m_area.height = height;
    }
    push(Event(InputEventKind::SizeChanged, width, height));
}

void ScriptedWindowBackend::setClientPosition(std::int32_t x, std::int32_t y)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls.setClientPosition;
        m_area.x = x;
        m_area.y = y;
    }
    // Unlike a size, a position is reported even when it equals the old one.
    push(Event(InputEventKind::Moved, x, y));
}

void ScriptedWindowBackend::setStyle(bool bordered, bool resizable)
{
    std::lock_guard lock(m_mutex);
    ++m_calls.setStyle;
    m_calls.bordered = bordered;
    m_calls.resizable = resizable;
}

// Leaves the maximized flag alone, so a window can be both until restore clears the two together.
void ScriptedWindowBackend::minimize()
{
    {
        std::lock_guard lock(m_mutex);
        m_flags.minimized = true;
    }
    // The flag is set before the event is queued, so a reader that reacts to the event sees the
    // new state.
    push(Event(InputEventKind::Minimized));
}

void ScriptedWindowBackend::maximize()
{
    {
        std::lock_guard lock(m_mutex);
        m_flags.maximized = true;
    }
    push(Event(InputEventKind::Maximized));
}

void ScriptedWindowBackend::restore()
{
    {
        std::lock_guard lock(m_mutex);
        m_flags.minimized = false;
        m_flags.maximized = false;
    }
    push(Event(InputEventKind::Restored));
}

void ScriptedWindowBackend::setTopmost()
{
    std::lock_guard lock(m_mutex);
    ++m_calls.setTopmost;
}

void ScriptedWindowBackend::setMouseCapture(bool captured)
{
    std::lock_guard lock(m_mutex);
    // The conditional picks which counter to raise; captures and releases are counted apart so a
    // test can check that they balance.
    ++(captured ? m_calls.captures : m_calls.releases);
}

void ScriptedWindowBackend::setCursorConfined(bool confined)
{
    std::lock_guard lock(m_mutex);
    m_calls.cursorConfined = confined;
}

bool ScriptedWindowBackend::loadSystemCursors()
{
    std::lock_guard lock(m_mutex);
    return m_cursorsLoad;
}

void ScriptedWindowBackend::setCursorShape(CursorShape shape)
{
    std::lock_guard lock(m_mutex);
    m_calls.cursorShape = shape;
    ++m_calls.setCursorShape;
}

void ScriptedWindowBackend::warpCursor(std::int32_t x, std::int32_t y)
{
    std::lock_guard lock(m_mutex);
    // Only records the point. cursor() goes on returning what setCursor stored, and no event is
    // queued.
    m_calls.warps.push_back({x, y});
}

void ScriptedWindowBackend::setTextInputArea(const ClientArea& area)
{
    std::lock_guard lock(m_mutex);
    m_calls.textInputArea = area;
    ++m_calls.setTextInputArea;
}

void ScriptedWindowBackend::setAcceptsDrops(bool accepts)
{
    std::lock_guard lock(m_mutex);
    m_calls.acceptsDrops = accepts;
    ++m_calls.setAcceptsDrops;
}

// Replaces the whole list. It starts empty, so setDisplayMode refuses every size until a test
// fills it.
void ScriptedWindowBackend::setDisplayModes(std::vector<ScreenPoint> sizes)
{
    std::lock_guard lock(m_mutex);
    m_displayModes = std::move(sizes);
}

void ScriptedWindowBackend::setRestoreSucceeds(bool succeeds)
{
    std::lock_guard lock(m_mutex);
    m_restoreSucceeds = succeeds;
}

void ScriptedWindowBackend::countRestoresIn(std::shared_ptr<int> restores)
{
    std::lock_guard lock(m_mutex);
    // The counter is shared with the test, so its value can still be read after this backend is
    // gone.
    m_restores = std::move(restores);
}

// Succeeds only for an exact width and height from m_displayModes; a refusal is counted but
// changes nothing and queues nothing.
bool ScriptedWindowBackend::setDisplayMode(std::int32_t width, std::int32_t height)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls.setDisplayMode;
        if (std::find(m_displayModes.begin(), m_displayModes.end(), ScreenPoint{width, height}) == m_displayModes.end())
        {
            return false;
        }
        // Saved on the first switch only. Going from 1280 x 1024 to 800 x 600 and then to 640 x
        // 480 keeps 1280 x 1024 as the size to return to; saving each time would restore 800 x
        // 600.
        if (!m_originalDisplay)
        {
            m_originalDisplay = m_display;
        }
        m_display.width = width;
        m_display.height = height;
        m_display.usable = {0, 0, width, height};
    }
    InputEvent changed;
    changed.kind = InputEventKind::DisplayChanged;
    push(changed);
    return true;
}

// Puts back the whole saved DisplayInfo, which also drops any setDisplay made since the first
// switch. Both counters rise on every call, even when there is nothing to restore.
bool ScriptedWindowBackend::restoreDisplayMode()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls.restoreDisplayMode;
        if (m_restores)
        {
            ++*m_restores;
        }
        // Without an earlier switch there is nothing to undo, which counts as success and queues
        // no event, even if the script refuses restores.
        if (!m_originalDisplay)
        {
            return true;
        }
        if (!m_restoreSucceeds)
        {
            // The saved display is kept, so a later call can try again.
            return false;
        }
        // The exchange empties the saved display as it is read, so a second restore does nothing
        // and the next switch saves afresh.
        m_display = *std::exchange(m_originalDisplay, std::nullopt);
    }
    InputEvent changed;
    changed.kind = InputEventKind::DisplayChanged;
    push(changed);
    return true;
}

void ScriptedWindowBackend::postPlayerEvent(const PlayerNotice& notice)
{
    InputEvent event;
    event.kind = InputEventKind::PlayerEvent;
    event.player = notice;
    push(event);
}

// Takes the oldest event; when none waits, it returns false and leaves the caller's event
// untouched.
bool ScriptedWindowBackend::pollEvent(InputEvent& event)
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
    {
        return false;
    }
    event = std::move(m_events.front());
    m_events.pop_front();
    return true;
}

ClientArea ScriptedWindowBackend::clientArea() const
{
    std::lock_guard lock(m_mutex);
    return m_area;
}

Borders ScriptedWindowBackend::borders() const
{
    std::lock_guard lock(m_mutex);
    return m_borders;
}

WindowFlags ScriptedWindowBackend::flags() const
{
    std::lock_guard lock(m_mutex);
    return m_flags;
}

DisplayInfo ScriptedWindowBackend::display() const
{
    std::lock_guard lock(m_mutex);
    return m_display;
}

ScreenPoint ScriptedWindowBackend::cursor() const
{
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

bool ScriptedWindowBackend::hasTouchScreen() const
{
    std::lock_guard lock(m_mutex);
    return m_touchScreen;
}

} // namespace sorv::platform::window
