/*
 * Runs changes to the window on the UI thread and keeps a copy of the window's state, m_state, for
 * the application. A change goes through onUIThread, which publishes a new native snapshot
 * afterwards; update() then reads the snapshot back into m_state. In the other direction the
 * window procedure sets atomic request flags, which update() takes, or hands input to the engine's
 * components. init() has to come first, since it starts the window system and creates the window
 * that the changes act on.
 */
#include "engine/window/CWindow.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/ISorvantCursor.hpp"
#include "engine/window/ISorvantDragdrop.hpp"
#include "engine/window/ISorvantIME.hpp"
#include "engine/window/ISorvantInput.hpp"
#include "engine/window/UIThread.hpp"
#include "engine/window/WindowPlacement.hpp"
#include "engine/window/WindowProc.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;
namespace pw = platform::window;

// The bit of value 2 in the type's number means a frame and the bit of value 4 a sizeable one, so
// a number of 6 would have both.
bool HasFrame(WindowType type)
{
    return (static_cast<int32>(type) & 2) != 0;
}
bool IsSizeable(WindowType type)
{
    return (static_cast<int32>(type) & 4) != 0;
}

Size OuterSize(const Size& client, const pw::Borders& borders)
{
    // A 640 x 480 client with borders of 8 left, right and bottom and 31 on top gives 656 x 519.
    return {client.x + borders.left + borders.right, client.y + borders.top + borders.bottom};
}

} // namespace

// Takes ownership of the backend and stores the callbacks; the window system starts in init().
CWindow::CWindow(std::unique_ptr<pw::WindowBackend> backend, BufferResizer resizeBuffers,
                 PlayerEventHandler playerEvents, ViewportSetter setViewport)
    : m_native(std::make_unique<pw::NativeWindow>(std::move(backend))), m_resizeBuffers(std::move(resizeBuffers)),
      m_playerEvents(std::move(playerEvents)), m_setViewport(std::move(setViewport))
{
}

CWindow::~CWindow()
{
    // m_created stays true once a window was made, so a display mode is restored even when the
    // window itself is already gone.
    if (m_created)
    {
        if (m_native->exists())
        {
            m_native->destroy();
        }
        // Before the window system stops with the backend.
        if (m_displayModeChanged)
        {
            static_cast<void>(m_native->backend().restoreDisplayMode());
        }
        Logger::Write(LogLevel::Info, u"ウィンドウクラスの登録を解除しました。");
    }
}

bool CWindow::init()
{
    // A second instance is warned about but not refused; init() carries on.
    if (!m_instanceMarker.claim())
    {
        Logger::Write(LogLevel::Warning, u"アプリケーションを複数同時起動しています。");
    }
    // Registering the window class stands for starting the window system.
    m_windowSystemStarted = m_native->start();
    if (!m_windowSystemStarted)
    {
        Logger::Write(LogLevel::Error, FormatWith(u"ウィンドウシステムを開始できません: {}",
                                                  FromUTF8(m_native->backend().startError())));
        Logger::Write(LogLevel::Error, u"ウィンドウクラスの登録に失敗しました。");
        return false;
    }
    Logger::Write(LogLevel::Info, FormatWith(u"ビデオドライバー: {}", FromUTF8(m_native->backend().videoDriver())));
    Logger::Write(LogLevel::Info, u"ウィンドウクラスを登録しました。");
    // Creation reads the title, position and size from m_state, so the defaults must be filled in
    // before it.
    setDefaults();
    if (!createWindow())
    {
        Logger::Write(LogLevel::Error, u"ウィンドウの作成時にエラーが発生しました。");
        return false;
    }
    // Fills the taskbar fields of m_state before centring hands that state to CenteredInWorkArea.
    updateTaskbar();
    centerInWorkArea();
    return true;
}

void CWindow::setDefaults()
{
    const pw::DisplayInfo display = m_native->backend().display();
    m_state = WindowState{};
    m_state.screenSize = {display.width, display.height};
    m_state.screenPos = {display.x, display.y};
    m_state.dpiScale = display.dpiScale;
    // The frame is known once the window exists; until then there is none.
    m_state.windowSize = m_state.clientSize;
    // Centres on the display, whose origin need not be 0: a 640 wide window on a 1920 wide display
    // that starts at x = 1920 lands at 1920 + (1920 - 640) / 2 = 2560.
    m_state.windowPos = {m_state.screenPos.x + (m_state.screenSize.x - m_state.windowSize.x) / 2,
                         m_state.screenPos.y + (m_state.screenSize.y - m_state.windowSize.y) / 2};
}

bool CWindow::createWindow()
{
    pw::WindowCreation creation;
    creation.title = ToUTF8(m_state.title);
    creation.x = m_state.windowPos.x;
    creation.y = m_state.windowPos.y;
    creation.width = m_state.clientSize.x;
    creation.height = m_state.clientSize.y;
    // The first window gets the FixedFrame look; setStyle() changes it later.
    creation.bordered = HasFrame(WindowType::FixedFrame);
    creation.resizable = IsSizeable(WindowType::FixedFrame);
    // The callback holds this, so the object must stay alive for as long as the window can deliver
    // messages.
    m_created =
        m_native->create(creation, [this](const pw::WindowMessage& message) { return WindowProc(message, *this); });
    if (m_created)
    {
        takeFrame(m_native->snapshot().borders);
        m_state.windowSize = OuterSize(m_state.clientSize, m_native->snapshot().borders);
    }
    return m_created;
}

void CWindow::takeFrame(const pw::Borders& borders)
{
    // The left border stands for the side frame and the bottom one for the lower frame; the top
    // border is kept apart as the title bar's height.
    m_state.frameSize = {borders.left, borders.bottom};
    m_state.titleBarHeight = borders.top;
}

// The caller waits for the change to finish, which is why callers may capture their locals by
// reference and read the results afterwards.
void CWindow::onUIThread(const std::function<void(pw::WindowBackend&)>& change)
{
    // A change the UI thread no longer serves is logged by the notifier.
    static_cast<void>(UIThread::Run(
        [&]
        {
            // Checked on the UI thread, at the moment the change runs, because the window may have
            // been destroyed since the caller asked.
            if (m_native->exists())
            {
                change(m_native->backend());
                // Lets the caller read the effect of its change from the snapshot as soon as this
                // returns.
                m_native->refreshSnapshot();
            }
        }));
}

void CWindow::show()
{
    onUIThread([](pw::WindowBackend& window) { window.show(); });
}

bool CWindow::update()
{
    // Reading and clearing in one step loses no request: one that arrives later stays set for the
    // next update, and several before it count as one.
    const bool resized = m_resizeRequested.exchange(false);
    m_state.displayChanged = m_displayChangeRequested.exchange(false);
    // The cursor is confined while fullscreen. The last value sent is remembered, so the UI thread
    // is asked only when the flag changes.
    if (m_state.fullscreen != m_cursorConfined)
    {
        m_cursorConfined = m_state.fullscreen;
        const bool confined = m_cursorConfined;
        onUIThread([confined](pw::WindowBackend& window) { window.setCursorConfined(confined); });
    }
    return refreshState(resized);
}

bool CWindow::refreshState(bool resized)
{
    // One copy serves the whole refresh, so that the position, borders and cursor below belong
    // together.
    const pw::WindowSnapshot snapshot = m_native->snapshot();
    if (!snapshot.exists)
    {
        // A missing window is no failure; m_state keeps its last values.
        return true;
    }
    m_state.minimized = snapshot.flags.minimized;
    m_state.maximized = snapshot.flags.maximized;
    m_state.screenSize = {snapshot.display.width, snapshot.display.height};
    m_state.screenPos = {snapshot.display.x, snapshot.display.y};
    m_state.focused = snapshot.flags.focused;
    // The outer corner lies up and left of the client area: a client at (108, 131) with a left
    // border of 8 and a top one of 31 gives (100, 100).
    m_state.windowPos = {snapshot.client.x - snapshot.borders.left, snapshot.client.y - snapshot.borders.top};

    const Point cursor{snapshot.cursor.x, snapshot.cursor.y};
    const Point clientCursor{cursor.x - snapshot.client.x, cursor.y - snapshot.client.y};
    // This test covers the whole window, frame included, in screen coordinates; the next one
    // covers the client area alone, in client coordinates.
    m_state.cursorOverWindow =
        Rect(m_state.windowPos.x, m_state.windowPos.y, m_state.windowSize.x, m_state.windowSize.y).contains(cursor);
    m_state.cursorInClient = Rect(0, 0, m_state.clientSize.x, m_state.clientSize.y).contains(clientCursor);

    // Without a resize request the client size in m_state stands and the buffers are left alone.
    // When the buffers cannot follow, the new size is already recorded and update() returns false.
    if (resized)
    {
        // The client size comes from the window system: a virtual display
        // has no frame to take off the outer size.
        m_state.clientSize = {snapshot.client.width, snapshot.client.height};
        // The graphics component skips a size its buffers already have.
        if (m_resizeBuffers && !m_resizeBuffers(m_state.clientSize))
        {
            Logger::Write(LogLevel::Error, u"SorvantEngine::GetGraphics()->resizeBuffers");
            return false;
        }
    }
    // A window manager frames the window some time after it appears.
    m_state.windowSize = OuterSize(m_state.clientSize, snapshot.borders);
    takeFrame(snapshot.borders);
    return true;
}

int32 CWindow::updateTaskbar()
{
    // The taskbar is worked out from the display's full area and its usable area, both taken from
    // the latest snapshot.
    const pw::DisplayInfo display = m_native->snapshot().display;
    const Rect workArea(display.usable.x, display.usable.y, display.usable.width, display.usable.height);
    const Taskbar taskbar = TaskbarOf({display.x, display.y, display.width, display.height}, workArea);
    m_state.taskbarRect = taskbar.rect;
    m_state.taskbarEdge = taskbar.edge;
    return taskbar.edge;
}

void CWindow::centerInWorkArea()
{
    if (!m_state.fullscreen)
    {
        setPos(CenteredInWorkArea(m_state));
    }
}

WindowState CWindow::getState() const
{
    return m_state;
}

void CWindow::setTitle(const String& title)
{
    // An unchanged title saves the trip to the UI thread.
    if (title == m_state.title)
    {
        return;
    }
    m_state.title = title;
    const std::string text = ToUTF8(title);
    onUIThread([&text](pw::WindowBackend& window) { window.setTitle(text); });
}

bool CWindow::setIcon(const Image& image)
{
    if (image.isEmpty())
    {
        return false;
    }
    constexpr int32 IconSide = 32;
    const Image icon = image.scaled(IconSide, IconSide, Interpolation::Auto);
    // The window system takes straight alpha; no premultiplication.
    std::vector<uint8> rgba;
    // Four bytes a pixel, row by row: 32 x 32 x 4 = 4096 bytes.
    rgba.reserve(std::size_t(IconSide) * IconSide * 4);
    for (uint32 y = 0; y < icon.height(); ++y)
    {
        for (uint32 x = 0; x < icon.width(); ++x)
        {
            const Color c = icon[y][x];
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // Stays false when scaling gave nothing, when no window exists and when the window system
    // refuses, so the one check below covers all three.
    bool made = false;
    // Scaling gives an empty image where the image module is missing.
    if (!icon.isEmpty())
    {
        onUIThread([&](pw::WindowBackend& window) { made = window.setIcon(rgba, IconSide, IconSide); });
    }
    if (!made)
    {
        Logger::Write(LogLevel::Error, u"アイコンの作成に失敗しました。");
    }
    return made;
}

void CWindow::setPos(const Point& pos)
{
    // While fullscreen, the origin is the only position accepted.
    if ((m_state.fullscreen && pos != Point{0, 0}) || pos == m_state.windowPos)
    {
        return;
    }
    m_state.windowPos = pos;
    onUIThread(
        [pos](pw::WindowBackend& window)
        {
            // pos is the outer corner, but the backend places the client area, so the borders are
            // added: (100, 100) with borders of 8 and 31 becomes (108, 131). refreshState() does
            // the reverse.
            const pw::Borders borders = window.borders();
            window.setClientPosition(pos.x + borders.left, pos.y + borders.top);
        });
}

platform::window::NativeWindow* CWindow::getHWND()
{
    // A pointer means that a window was created, not that it still exists.
    return m_created ? m_native.get() : nullptr;
}

Point CWindow::screenToClient(const Point& screen) const
{
    const pw::ClientArea client = m_native->snapshot().client;
    // Points left of or above the client area come out negative; nothing is clamped.
    return {screen.x - client.x, screen.y - client.y};
}

void CWindow::minimize()
{
    onUIThread([](pw::WindowBackend& window) { window.minimize(); });
}

void CWindow::restore()
{
    onUIThread([](pw::WindowBackend& window) { window.restore(); });
}

void CWindow::maximize()
{
    // The same message covers a fullscreen window and a type other than Sizeable, and it is logged
    // once however often the call is refused.
    if (m_state.fullscreen || m_state.windowType != static_cast<int32>(WindowType::Sizeable))
    {
        Logger::WriteOnce(LogLevel::Fail, LogOnceId::WindowMaximizeRefused,
                          u"ウィンドウを最大化するには、ウィドウタイプが WindowType::Sizeable でなければいけません。");
        return;
    }
    onUIThread([](pw::WindowBackend& window) { window.maximize(); });
}

void CWindow::setStyle(WindowType type)
{
    if (static_cast<int32>(type) == m_state.windowType || m_state.fullscreen)
    {
        return;
    }
    // Brings m_state.maximized up to date for the check below.
    refreshState(false);
    updateTaskbar();
    if (m_state.maximized)
    {
        restore();
        // Waits for the snapshot to show the window restored, at most 20 x 40 = 800 ms, and then
        // goes on either way.
        for (int32 attempt = 0; attempt < 20 && m_native->snapshot().flags.maximized; ++attempt)
        {
            System::Sleep(40);
        }
    }
    if (type != WindowType::Popup && type != WindowType::FixedFrame && type != WindowType::Sizeable)
    {
        // Another value keeps the window's look and only records the type.
        m_state.windowType = static_cast<int32>(type);
        return;
    }
    m_state.windowType = static_cast<int32>(type);
    // Set again after the style, so that a changed frame alters the outer size and leaves the
    // client size as it was.
    const Size client = m_state.clientSize;
    // The change waits for the UI thread, so the refresh below sees it.
    onUIThread(
        [type, client](pw::WindowBackend& window)
        {
            window.setStyle(HasFrame(type), IsSizeable(type));
            window.setClientSize(client.x, client.y);
        });
    // The new style has new borders, so the outer size and frame are taken again before the
    // refresh updates the position.
    const pw::Borders borders = m_native->snapshot().borders;
    m_state.windowSize = OuterSize(m_state.clientSize, borders);
    takeFrame(borders);
    refreshState(false);
}

void CWindow::resize(const Size& client, bool centering)
{
    // A size with a side below 1, such as 0 x 480, is ignored like an unchanged one.
    if (client == m_state.clientSize || client.x < 1 || client.y < 1)
    {
        return;
    }
    // Both sizes are recorded before the window changes, because centring below works from m_state
    // and must see the new size.
    m_state.windowSize = OuterSize(client, m_native->snapshot().borders);
    m_state.clientSize = client;
    onUIThread([client](pw::WindowBackend& window) { window.setClientSize(client.x, client.y); });
    if (centering)
    {
        centerInWorkArea();
    }
    // The forward renderer's viewport follows at once. The swap chain
    // follows one frame later: the window system reports the new size,
    // which requests the resize that the next update carries out.
    if (m_setViewport)
    {
        m_setViewport(0, 0, client.x, client.y);
    }
}

void CWindow::requestResize()
{
    // Only sets a flag, so the window procedure can call it while the application thread runs;
    // update() does the work.
    m_resizeRequested.store(true);
}

void CWindow::notifyDisplayChange()
{
    m_displayChangeRequested.store(true);
}

void CWindow::destroy()
{
    // A call the UI thread no longer serves is logged by the notifier.
    static_cast<void>(UIThread::Run(
        [this]
        {
            // Destroying sends the destroy message, whose procedure posts the
            // quit message; without a window there is nothing to wait for.
            if (!m_native->destroy())
            {
                // processMessages() takes this flag and returns false once, as it would for a quit
                // message.
                m_quitPosted = true;
            }
        }));
}

bool CWindow::setDisplayMode(const Optional<Size>& size)
{
    // With no mode of ours in force there is nothing to restore, which counts as success.
    if (!size.hasValue() && !m_displayModeChanged)
    {
        return true;
    }
    // Stays false when the change never runs, for example without a window.
    bool done = false;
    onUIThread(
        [&](pw::WindowBackend& window) {
            done =
                size.hasValue() ? window.setDisplayMode(size.value().x, size.value().y) : window.restoreDisplayMode();
        });
    if (done)
    {
        // A failed restore keeps the flag, so that destruction tries again.
        m_displayModeChanged = size.hasValue();
    }
    return done;
}

void CWindow::setFullscreenFlag(bool fullscreen)
{
    // Only records the flag. The next update() confines or frees the cursor, and setPos(),
    // maximize() and setStyle() check it.
    m_state.fullscreen = fullscreen;
}

void CWindow::setBaseSize(const Size& size)
{
    m_baseSize = size;
}

Size CWindow::getBaseSize() const
{
    return m_baseSize;
}

void CWindow::setTopmost()
{
    onUIThread([](pw::WindowBackend& window) { window.setTopmost(); });
}

bool CWindow::processMessages(int32 maxMessages)
{
    if (m_quitPosted)
    {
        m_quitPosted = false;
        return false;
    }
    // False means quit. Before the window system has started there are no messages to pump, so the
    // answer is to go on.
    return !m_windowSystemStarted || m_native->pumpMessages(maxMessages);
}

// Like the handlers below, looks its component up on each call and drops the message when the
// engine has none.
void CWindow::reportEvent(int32 events)
{
    if (ISorvantSystem* system = E::GetSystem())
    {
        system->reportEvent(events);
    }
}

void CWindow::onWheel(int32 step)
{
    if (ISorvantInput* input = E::GetInput())
    {
        input->onWheel(step);
    }
}

void CWindow::onWheelH(int32 step)
{
    if (ISorvantInput* input = E::GetInput())
    {
        input->onWheelH(step);
    }
}

void CWindow::onChar(char16_t unit)
{
    if (ISorvantInput* input = E::GetInput())
    {
        input->onChar(unit);
    }
}

void CWindow::onTouch(const platform::window::TouchInput* inputs, uint32 count)
{
    if (ISorvantInput* input = E::GetInput())
    {
        input->onTouch(inputs, count);
    }
}

void CWindow::postPlayerEvent(const pw::PlayerNotice& notice)
{
    // Goes to the backend instead of calling m_playerEvents here, since that handler belongs on
    // the UI thread.
    m_native->backend().postPlayerEvent(notice);
}

void CWindow::onPlayerEvent(const pw::PlayerNotice& notice)
{
    if (m_playerEvents)
    {
        m_playerEvents(notice);
    }
}

void CWindow::onDeviceChange()
{
    if (ISorvantInput* input = E::GetInput())
    {
        input->onDeviceChange();
    }
}

void CWindow::onSetCursor()
{
    if (ISorvantCursor* cursor = E::GetCursor())
    {
        cursor->applyStyle();
    }
}

void CWindow::onStartComposition()
{
    if (ISorvantIME* ime = E::GetIME())
    {
        ime->applyComposition();
    }
}

void CWindow::onDropFiles(const platform::window::WindowMessage& drop)
{
    if (ISorvantDragdrop* dragdrop = E::GetDragdrop())
    {
        dragdrop->onDropFiles(drop.files, {drop.x, drop.y});
    }
}

void CWindow::setMouseCapture(bool captured)
{
    // Calls the backend directly, without onUIThread, because the window procedure that calls it
    // already runs on the UI thread.
    m_native->backend().setMouseCapture(captured);
}

void CWindow::postQuit()
{
    m_native->postQuit();
}

} // namespace sorv
