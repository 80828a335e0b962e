#pragma once
// The engine's one window on a window system: it pumps the system's events
// on the UI thread, turns each into window messages for the window
// procedure, keeps the key-state table, and publishes a snapshot of the
// window's geometry and the cursor that any thread may read.

#include "platform/window/KeyStateTable.hpp"
#include "platform/window/MessageTranslator.hpp"
#include "platform/window/WindowBackend.hpp"
#include "platform/window/WindowMessage.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sorv::platform::window {

// Returns true to pass the message on to the default handling (the close
// message then destroys the window, Alt+F4 asks to close).
using WindowProcedure = std::function<bool(const WindowMessage&)>;

struct WindowSnapshot
{
    bool exists = false;
    ClientArea client;
    Borders borders;
    WindowFlags flags;
    DisplayInfo display;
    ScreenPoint cursor;
    // The two latest cursor positions that mouse motion reported, newest
    // last; `motionPoints` says how many of them are known (0 to 2).
    ScreenPoint motion[2];
    int motionPoints = 0;
};

class NativeWindow
{
public:
    explicit NativeWindow(std::unique_ptr<WindowBackend> backend);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // UI thread. Starts the window system; false when there is none.
    [[nodiscard]] bool start();
    // UI thread. Creates the hidden window; its messages go to the procedure.
    [[nodiscard]] bool create(const WindowCreation& creation, WindowProcedure procedure);
    bool exists() const { return m_exists; }
    // UI thread. Destroys the window; the procedure receives the destroy
    // message before it goes. False when there was no window.
    bool destroy();

    // UI thread. Handles up to maxEvents waiting events, stopping early when
    // none waits. False when it took the quit message instead (it is not
    // dispatched).
    [[nodiscard]] bool pumpMessages(int maxEvents);
    // Ends the pump: its next turn takes the quit message.
    void postQuit() { m_quitPosted = true; }

    // UI thread: the window system's operations. Call refreshSnapshot after
    // changing the window so that other threads see the change at once.
    WindowBackend& backend() { return *m_backend; }
    void refreshSnapshot() { takeSnapshot(true); }

    // Any thread.
    WindowSnapshot snapshot() const;
    const KeyStateTable& keys() const { return m_keys; }
    // The application thread's frame step reads the keys through this one.
    KeyStateTable& keys() { return m_keys; }

    // UI thread. Work to run on every pump turn after the window system has
    // gathered its events and before they are dispatched (the joystick
    // snapshot); the id removes it again.
    int addTurnHook(std::function<void()> hook);
    void removeTurnHook(int id);

private:
    void dispatch(const WindowMessage& message);
    void defaultProcedure(const WindowMessage& message);
    void noteCursor(const InputEvent& event, const ClientArea& area);
    // The cursor and the window's place and flags are taken on every turn;
    // the frame and the display, which ask the X server, only after an event
    // that may change them and otherwise a few times a second.
    void takeSnapshot(bool everything);
    static bool MayChangeTheWindow(InputEventKind kind);

    std::unique_ptr<WindowBackend> m_backend;
    WindowProcedure m_procedure;
    KeyStateTable m_keys;
    MessageTranslator m_translator{m_keys};
    std::vector<WindowMessage> m_messages;
    std::vector<std::pair<int, std::function<void()>>> m_turnHooks;
    int m_nextHookId = 1;
    bool m_exists = false;
    bool m_quitPosted = false;
    ClientArea m_area;
    bool m_windowChanged = true;
    std::chrono::steady_clock::time_point m_lastFullSnapshot;
    ScreenPoint m_motion[2];
    int m_motionPoints = 0;

    mutable std::mutex m_snapshotMutex;
    WindowSnapshot m_snapshot;
};

} // namespace sorv::platform::window
