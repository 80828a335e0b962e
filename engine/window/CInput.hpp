#pragma once
// The input component. What the window procedure records on the UI thread
// (wheel steps, device changes, typed characters, touch contacts) is
// handed over through atomics and mutexes; everything else is read and
// written on the application thread only.
// The 3D ray under the cursor comes from the 3D camera through a ray
// source the hub hands in; without one `ray` keeps its start value.

#include "engine/window/CursorTransform.hpp"
#include "engine/window/Gamepads.hpp"
#include "engine/window/ISorvantInput.hpp"
#include "engine/window/MouseRay.hpp"
#include "engine/window/PenTablet.hpp"
#include "engine/window/TouchContacts.hpp"
#include "engine/window/XInputControllers.hpp"
#include "platform/devices/JoystickRuntime.hpp"
#include "platform/devices/PenTabletRuntime.hpp"
#include "platform/devices/XInputRuntime.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace sorv {

namespace platform::window {
class NativeWindow;
}

// The device runtimes the input component polls.
struct InputDevices
{
    std::unique_ptr<platform::devices::PenTabletRuntime> penTablet;
    std::unique_ptr<platform::devices::JoystickRuntime> joysticks;
    std::unique_ptr<platform::devices::XInputRuntime> controllers;
    // Run by the window's pump on every UI-thread turn; may be empty.
    std::function<void()> refreshOnUIThread;
};

// Makes the devices on the UI thread when the input component starts.
using InputDevicesMaker = std::function<InputDevices()>;

class CInput : public ISorvantInput
{
public:
    // Devices made at init on the UI thread (the platform's).
    explicit CInput(InputDevicesMaker makeDevices, MouseRaySource raySource = {});
    // Given devices (fakes in tests).
    explicit CInput(InputDevices devices, MouseRaySource raySource = {});
    ~CInput() override;

    [[nodiscard]] bool init() override;
    void update() override;

    const MouseState& getMouse() const override { return m_mouse; }
    const KeyboardState& getKeyboard() const override { return m_keyboard; }
    const PenTabletState& getPenTablet() const override;
    const Array<GamepadState>& getGamepads() const override;
    const XInputState& getXInput() const override;

    void pushTransform(const Mat3x2& m) override;
    void popTransform() override;
    void setTransform(const Mat3x2& m) override;
    // A target without pixels or a degenerate camera keeps the last ray.
    Ray updateMouseRay() override;

    void onWheel(int32 step) override;
    void onWheelH(int32 step) override;
    void onTouch(const platform::window::TouchInput* inputs, uint32 count) override;
    void onDeviceChange() override;
    void onChar(char16_t unit) override;

    String getChars() const override { return m_frameChars; }
    void setVibration(uint32 userIndex, uint16 leftMotor, uint16 rightMotor) override;
    void setDeadZone(uint32 userIndex, uint32 which, const DeadZone& zone) override;

private:
    void startDevices(platform::window::NativeWindow* window);
    void stepKeyboard(platform::window::NativeWindow* window, bool focused);
    void takeTypedChars();
    void stepMouse(platform::window::NativeWindow* window);

    InputDevicesMaker m_makeDevices;
    InputDevices m_devices;
    MouseRaySource m_raySource;
    std::unique_ptr<PenTablet> m_penTablet;
    std::unique_ptr<Gamepads> m_gamepads;
    std::unique_ptr<XInputControllers> m_xinput;
    // The window system's handle of the window, for the tablet's context.
    void* m_windowHandle = nullptr;
    platform::window::NativeWindow* m_hookWindow = nullptr;
    int m_hookId = 0;

    MouseState m_mouse;
    TransformStack m_cursorTransform;
    KeyboardState m_keyboard;
    TouchContacts m_touches;
    String m_frameChars;

    std::mutex m_charsMutex;
    String m_pendingChars;
    std::atomic<int32> m_wheelSteps{0};
    std::atomic<int32> m_wheelHSteps{0};
    std::atomic<int32> m_deviceChanges{0};
};

} // namespace sorv
