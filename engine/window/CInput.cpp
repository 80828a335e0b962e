/*
 * Builds one frame of input from the keyboard, mouse, touch, typed characters, pen tablet and game
 * controllers. Between frames the on... handlers gather events in atomics, a locked character
 * buffer and the touch record; update then takes them over and steps the state that the getters
 * return. init comes first: it sets the starting cursor position and creates the device objects,
 * and until then the device getters return empty states. Within update the keyboard is stepped
 * before the mouse, because touch and the client-area check afterwards change the button entries.
 */
#include "engine/window/CInput.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/Time.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/VirtualKey.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;
namespace VK = platform::window::VirtualKey;

enum : uint32
{
    MessageTouchSupported = 117,
    MessageNoTouch = 118,
};

// The system's wrapping millisecond counter.
int32 NowMs()
{
    // The value turns negative after about 24.8 days and returns to zero after about 49.7, so a
    // plain comparison does not order two readings.
    return static_cast<int32>(static_cast<uint32>(Time::Microseconds() / 1000));
}

platform::window::NativeWindow* WindowOnTheSystem()
{
    ISorvantWindow* window = E::GetWindow();
    return window ? window->getHWND() : nullptr;
}

Point Midpoint(const Point& a, const Point& b)
{
    // Halves truncate toward zero; the sum is taken wide so it cannot overflow.
    return {static_cast<int32>((int64(a.x) + b.x) / 2), static_cast<int32>((int64(a.y) + b.y) / 2)};
}

Point ClientOf(const platform::window::ScreenPoint& screen, const platform::window::ClientArea& client)
{
    return {screen.x - client.x, screen.y - client.y};
}

} // namespace

// The maker is kept and called in startDevices, so it makes no device before init.
CInput::CInput(InputDevicesMaker makeDevices, MouseRaySource raySource)
    : m_makeDevices(std::move(makeDevices)), m_raySource(std::move(raySource))
{
}

CInput::CInput(InputDevices devices, MouseRaySource raySource)
    : m_devices(std::move(devices)), m_raySource(std::move(raySource))
{
}

CInput::~CInput()
{
    // m_hookWindow is set just when startDevices added a hook, so m_hookId is valid here. The
    // window must still exist at this point.
    if (m_hookWindow)
    {
        m_hookWindow->removeTurnHook(m_hookId);
    }
}

bool CInput::init()
{
    platform::window::NativeWindow* window = WindowOnTheSystem();
    if (window)
    {
        const platform::window::WindowSnapshot snapshot = window->snapshot();
        // Current and previous start equal, so the first update measures movement from the real
        // cursor and not from (0, 0).
        m_mouse.screenPos = m_mouse.previousScreenPos = {snapshot.cursor.x, snapshot.cursor.y};
        m_mouse.rawClientPos = m_mouse.previousRawClientPos = ClientOf(snapshot.cursor, snapshot.client);
        MapCursorPositions(m_mouse);
    }
    m_mouse.ray = MouseState{}.ray;

    startDevices(window);

    // SDL delivers touch to every window without a registration of its own.
    if (window && window->backend().hasTouchScreen())
    {
        Logger::WriteMessage(LogLevel::Info, MessageTouchSupported);
        m_mouse.touchSupported = true;
    }
    else
    {
        Logger::WriteMessage(LogLevel::Info, MessageNoTouch);
    }
    return true;
}

void CInput::startDevices(platform::window::NativeWindow* window)
{
    if (m_makeDevices)
    {
        m_devices = m_makeDevices();
    }
    if (m_devices.refreshOnUIThread)
    {
        // The devices already plugged in are in the first snapshot.
        m_devices.refreshOnUIThread();
        if (window)
        {
            m_hookWindow = window;
            m_hookId = window->addTurnHook(m_devices.refreshOnUIThread);
        }
    }
    m_windowHandle = window ? window->backend().nativeHandle() : nullptr;
    const int32 now = NowMs();
    m_penTablet = std::make_unique<PenTablet>(std::move(m_devices.penTablet));
    m_penTablet->init(m_windowHandle);
    // Joysticks and controllers stay owned by m_devices and are lent as bare pointers, so they
    // have to stay alive while these objects use them; the pen tablet's device is moved out
    // instead.
    m_gamepads = std::make_unique<Gamepads>(m_devices.joysticks.get());
    m_gamepads->init(now);
    m_xinput = std::make_unique<XInputControllers>(m_devices.controllers.get());
    m_xinput->init(now);
}

void CInput::update()
{
    platform::window::NativeWindow* window = WindowOnTheSystem();
    // The key table is shared with the UI thread by design, so there is no
    // thread input to attach first.
    const bool deviceChanged = m_deviceChanges.exchange(0) != 0;
    ISorvantWindow* windowComponent = E::GetWindow();
    const WindowState windowState = windowComponent ? windowComponent->getState() : WindowState{};

    stepKeyboard(window, windowState.focused);
    takeTypedChars();
    const int32 now = NowMs();
    // One check covers all three, since startDevices creates them together.
    if (m_penTablet)
    {
        m_penTablet->update(m_windowHandle, deviceChanged);
        m_gamepads->update(deviceChanged, now);
        m_xinput->update(deviceChanged, now);
    }
    stepMouse(window);
    m_mouse.cursorInClient =
        windowComponent &&
        Rect(0, 0, windowState.clientSize.x, windowState.clientSize.y).contains(m_mouse.rawClientPos);

    // Done before the client check below, so a touch that begins outside is dropped like a click.
    if (m_mouse.primaryTouchId.hasValue())
    {
        // A touch acts as the left button.
        m_keyboard.now[VK::LeftButton] = 1;
    }
    if (!m_mouse.cursorInClient)
    {
        // Presses that begin outside the client area are not ours.
        for (const uint8 button : {VK::LeftButton, VK::RightButton, VK::MiddleButton, VK::XButton1, VK::XButton2})
        {
            // A button already down last frame stays down, so a drag may leave the client area:
            // previous 1 and now 1 is kept, previous 0 and now 1 is cleared.
            if (m_keyboard.now[button] && !m_keyboard.previous[button])
            {
                m_keyboard.now[button] = 0;
            }
        }
    }
    updateMouseRay();
}

// Returns the last ray that could be made: without a ray source, or when the point gives no ray,
// the old one stays.
Ray CInput::updateMouseRay()
{
    if (m_raySource)
    {
        const Vec2 point(m_mouse.rawClientPos.x, m_mouse.rawClientPos.y);
        if (const std::optional<Ray> ray = RayFromClientPoint(point, m_raySource()))
        {
            m_mouse.ray = *ray;
        }
    }
    return m_mouse.ray;
}

void CInput::stepKeyboard(platform::window::NativeWindow* window, bool focused)
{
    // Without focus StepKeyboard gets null in place of a key table, and the window's keys are told
    // to skip the frame instead of being read.
    if (!focused)
    {
        if (window)
        {
            window->keys().skipFrame();
        }
        StepKeyboard(m_keyboard, nullptr, NowMs());
        return;
    }
    // All zero, so a focused frame without a window is stepped with every key up.
    std::array<uint8, 256> keys{};
    if (window)
    {
        // Presses and releases that fell between two frames are kept for
        // this one and the next, so no quick click or key is lost.
        window->keys().stepFrame(keys);
    }
    else
    {
        Logger::Write(LogLevel::Fail, u"Failed: GetKeyboardState()");
    }
    StepKeyboard(m_keyboard, &keys, NowMs());
}

void CInput::takeTypedChars()
{
    std::lock_guard lock(m_charsMutex);
    // Characters typed since the last update become this frame's, and last frame's are dropped
    // whether read or not.
    m_frameChars = std::move(m_pendingChars);
    m_pendingChars.clear();
}

void CInput::stepMouse(platform::window::NativeWindow* window)
{
    // Reading and zeroing is one atomic step, so a wheel step that arrives meanwhile counts for
    // this frame or the next and is not lost.
    m_mouse.wheel = m_wheelSteps.exchange(0);
    m_mouse.wheelH = m_wheelHSteps.exchange(0);
    // Saved before either branch below overwrites the positions. With no touch and no window they
    // stay, and the frame shows no movement.
    m_mouse.previousScreenPos = m_mouse.screenPos;
    m_mouse.previousRawClientPos = m_mouse.rawClientPos;

    const Array<TouchPoint> lastTouches = std::move(m_mouse.touches);
    m_mouse.touches.clear();
    const TouchContactsView contacts = m_touches.view();
    m_mouse.primaryTouchId = contacts.primaryId;
    if (contacts.primaryId.hasValue())
    {
        for (const RawTouch& r : contacts.contacts)
        {
            if (r.id == contacts.primaryId.value())
            {
                m_mouse.screenPos = r.screenPos;
                m_mouse.rawClientPos = r.clientPos;
            }
            TouchPoint point{r.clientPos, r.screenPos, {}, {}, r.id};
            for (const TouchPoint& last : lastTouches)
            {
                if (last.id == r.id)
                {
                    point.previousPos = last.pos;
                    point.previousScreenPos = last.screenPos;
                    break;
                }
            }
            m_mouse.touches.push_back(point);
        }
        m_mouse.midRawClientPos = Midpoint(m_mouse.rawClientPos, m_mouse.previousRawClientPos);
    }
    else if (window)
    {
        const platform::window::WindowSnapshot snapshot = window->snapshot();
        m_mouse.screenPos = {snapshot.cursor.x, snapshot.cursor.y};
        m_mouse.rawClientPos = ClientOf(snapshot.cursor, snapshot.client);
        // The point that mouse motion reported just before the current one
        // lies on the cursor's path; without it the midpoint stands in.
        if (snapshot.motionPoints == 2 && snapshot.motion[1] == snapshot.cursor)
        {
            // With the client origin and last frame's position at (0, 0), and motion through (30,
            // 5) to (40, 40), the middle point is (30, 5), where the plain midpoint would be (20,
            // 20).
            const Point older = ClientOf(snapshot.motion[0], snapshot.client);
            // An older point equal to last frame's position says nothing about the path between,
            // so the middle point is left as it was.
            if (older != m_mouse.previousRawClientPos)
            {
                m_mouse.midRawClientPos = older;
            }
        }
        else
        {
            m_mouse.midRawClientPos = Midpoint(m_mouse.rawClientPos, m_mouse.previousRawClientPos);
        }
    }
    MapCursorPositions(m_mouse);
}

const PenTabletState& CInput::getPenTablet() const
{
    static const PenTabletState none;
    return m_penTablet ? m_penTablet->state() : none;
}

const Array<GamepadState>& CInput::getGamepads() const
{
    static const Array<GamepadState> none;
    return m_gamepads ? m_gamepads->states() : none;
}

const XInputState& CInput::getXInput() const
{
    static const XInputState none;
    return m_xinput ? m_xinput->state() : none;
}

void CInput::pushTransform(const Mat3x2& m)
{
    // The result is applied to the mouse state at once, without waiting for the next update;
    // popTransform and setTransform do the same.
    ApplyCursorTransform(m_mouse, m_cursorTransform.push(m));
}

void CInput::popTransform()
{
    ApplyCursorTransform(m_mouse, m_cursorTransform.pop());
}

void CInput::setTransform(const Mat3x2& m)
{
    ApplyCursorTransform(m_mouse, m_cursorTransform.set(m));
}

void CInput::onWheel(int32 step)
{
    // Just single steps count and other values are ignored. Steps between two updates add up, so
    // three of 1 and one of -1 give 2.
    if (step == 1 || step == -1)
    {
        m_wheelSteps.fetch_add(step);
    }
}

void CInput::onWheelH(int32 step)
{
    if (step == 1 || step == -1)
    {
        m_wheelHSteps.fetch_add(step);
    }
}

void CInput::onTouch(const platform::window::TouchInput* inputs, uint32 count)
{
    platform::window::NativeWindow* window = WindowOnTheSystem();
    const platform::window::ClientArea client = window ? window->snapshot().client : platform::window::ClientArea{};
    m_touches.record(inputs, count, {client.x, client.y});
}

void CInput::onDeviceChange()
{
    // update asks only whether the count is nonzero, so several changes between two frames are
    // handled as one.
    m_deviceChanges.fetch_add(1);
}

void CInput::onChar(char16_t unit)
{
    std::lock_guard lock(m_charsMutex);
    m_pendingChars.push_back(unit);
}

void CInput::setVibration(uint32 userIndex, uint16 leftMotor, uint16 rightMotor)
{
    // Before init there are no controllers, and the call is dropped.
    if (m_xinput)
    {
        m_xinput->setVibration(userIndex, leftMotor, rightMotor);
    }
}

void CInput::setDeadZone(uint32 userIndex, uint32 which, const DeadZone& zone)
{
    if (m_xinput)
    {
        m_xinput->setDeadZone(userIndex, which, zone);
    }
}

} // namespace sorv
