/*
 * Runs the window's message loop on top of a backend. A pump turn lets the backend gather events,
 * runs the hooks, then translates events one at a time into messages that go to the window
 * procedure and, if it agrees, to the default handling. Window geometry and cursor positions reach
 * other threads as a copy guarded by m_snapshotMutex, which the loop renews when it ends and
 * partly on mouse events.
 */
#include "platform/window/NativeWindow.hpp"

#include "platform/window/VirtualKey.hpp"

#include <algorithm>

namespace sorv::platform::window {

NativeWindow::NativeWindow(std::unique_ptr<WindowBackend> backend) : m_backend(std::move(backend))
{
}

// Unlike destroy(), sends no Destroy message, so the procedure is not called while the object is
// going away.
NativeWindow::~NativeWindow()
{
    if (m_exists)
    {
        m_backend->destroy();
    }
}

bool NativeWindow::start()
{
    return m_backend->start();
}

bool NativeWindow::create(const WindowCreation& creation, WindowProcedure procedure)
{
    m_procedure = std::move(procedure);
    m_exists = m_backend->create(creation);
    refreshSnapshot();
    return m_exists;
}

bool NativeWindow::destroy()
{
    if (!m_exists)
    {
        return false;
    }
    WindowMessage message;
    message.kind = MessageKind::Destroy;
    // Dispatched while m_exists is still true and the backend's window still stands, so the
    // procedure can use the window one last time.
    dispatch(message);
    m_backend->destroy();
    // Cleared before the refresh, which then publishes an empty client area and default flags
    // instead of asking the backend.
    m_exists = false;
    refreshSnapshot();
    return true;
}

bool NativeWindow::pumpMessages(int maxEvents)
{
    m_backend->pump();
    for (const auto& hook : m_turnHooks)
    {
        hook.second();
    }
    for (int taken = 0; taken < maxEvents; ++taken)
    {
        // Tested before each event: if the third of ten posts a quit, its remaining messages are
        // still dispatched, but the fourth event stays queued.
        if (m_quitPosted)
        {
            m_quitPosted = false;
            takeSnapshot(false);
            return false;
        }
        InputEvent event;
        if (!m_backend->pollEvent(event))
        {
            break;
        }
        if (m_exists)
        {
            // Read anew for each event, because handling the previous one may have moved or
            // resized the window.
            m_area = m_backend->clientArea();
        }
        noteCursor(event, m_area);
        m_windowChanged = m_windowChanged || MayChangeTheWindow(event.kind);
        m_messages.clear();
        m_translator.translate(event, m_area, m_messages);
        for (const WindowMessage& message : m_messages)
        {
            dispatch(message);
        }
    }
    takeSnapshot(false);
    // Catches a quit posted while handling the last allowed event, as with maxEvents of 1, where
    // the loop ends before testing again.
    if (m_quitPosted)
    {
        m_quitPosted = false;
        return false;
    }
    return true;
}

void NativeWindow::dispatch(const WindowMessage& message)
{
    if (!m_procedure || m_procedure(message))
    {
        defaultProcedure(message);
    }
}

void NativeWindow::defaultProcedure(const WindowMessage& message)
{
    switch (message.kind)
    {
    case MessageKind::Close:
        destroy();
        break;
    case MessageKind::SysKeyDown:
        if (message.virtualKey == VirtualKey::F4 && m_keys.isDown(VirtualKey::Menu))
        {
            WindowMessage close;
            close.kind = MessageKind::Close;
            // Goes back through dispatch, so the procedure can refuse the close by returning
            // false.
            dispatch(close);
        }
        break;
    default:
        break;
    }
}

void NativeWindow::noteCursor(const InputEvent& event, const ClientArea& area)
{
    const bool motion = event.kind == InputEventKind::MouseMotion;
    if (!motion && event.kind != InputEventKind::MouseButtonDown && event.kind != InputEventKind::MouseButtonUp)
    {
        return;
    }
    const ScreenPoint point{area.x + event.x, area.y + event.y};
    if (motion)
    {
        // The newest point sits at index 1: after motions A, B and C the pair holds B and C, and
        // the count stays at 2. Button events move only the published cursor.
        m_motion[0] = m_motion[1];
        m_motion[1] = point;
        m_motionPoints = std::min(m_motionPoints + 1, 2);
    }
    // Published before the button reaches the key table, so that a frame
    // that sees the press also sees where it happened.
    std::lock_guard lock(m_snapshotMutex);
    m_snapshot.cursor = point;
    m_snapshot.motion[0] = m_motion[0];
    m_snapshot.motion[1] = m_motion[1];
    m_snapshot.motionPoints = m_motionPoints;
}

bool NativeWindow::MayChangeTheWindow(InputEventKind kind)
{
    switch (kind)
    {
    case InputEventKind::FocusGained:
    case InputEventKind::FocusLost:
    case InputEventKind::SizeChanged:
    case InputEventKind::Minimized:
    case InputEventKind::Maximized:
    case InputEventKind::Restored:
    case InputEventKind::Moved:
    case InputEventKind::DisplayChanged:
        return true;
    default:
        return false;
    }
}

void NativeWindow::takeSnapshot(bool everything)
{
    constexpr auto FullSnapshotInterval = std::chrono::milliseconds(250);
    const auto now = std::chrono::steady_clock::now();
    everything = everything || m_windowChanged || now - m_lastFullSnapshot >= FullSnapshotInterval;

    WindowSnapshot snapshot;
    {
        std::lock_guard lock(m_snapshotMutex);
        // Starting from the published copy carries the borders and display over on turns that do
        // not ask for them. The lock is released before the backend calls, so readers never wait
        // for those.
        snapshot = m_snapshot;
    }
    snapshot.exists = m_exists;
    snapshot.client = m_exists ? m_backend->clientArea() : ClientArea{};
    snapshot.flags = m_exists ? m_backend->flags() : WindowFlags{};
    m_area = snapshot.client;
    if (everything)
    {
        snapshot.borders = m_exists ? m_backend->borders() : Borders{};
        snapshot.display = m_backend->display();
        m_windowChanged = false;
        m_lastFullSnapshot = now;
    }
    snapshot.cursor = m_backend->cursor();
    snapshot.motion[0] = m_motion[0];
    snapshot.motion[1] = m_motion[1];
    snapshot.motionPoints = m_motionPoints;
    std::lock_guard lock(m_snapshotMutex);
    m_snapshot = snapshot;
}

WindowSnapshot NativeWindow::snapshot() const
{
    std::lock_guard lock(m_snapshotMutex);
    return m_snapshot;
}

int NativeWindow::addTurnHook(std::function<void()> hook)
{
    m_turnHooks.emplace_back(m_nextHookId, std::move(hook));
    // Returns the id just stored, then advances, so removed ids are not handed out again.
    return m_nextHookId++;
}

void NativeWindow::removeTurnHook(int id)
{
    std::erase_if(m_turnHooks, [id](const auto& hook) { return hook.first == id; });
}

} // namespace sorv::platform::window
