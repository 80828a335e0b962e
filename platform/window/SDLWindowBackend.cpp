#include "platform/window/SDLWindowBackend.hpp"

#include "platform/window/VideoDriverRule.hpp"
#include "platform/window/X11DisplayModes.hpp"
#include "platform/window/X11DropAddresses.hpp"
#include "platform/window/X11ErrorGuard.hpp"
#include "platform/window/X11ScreenWatch.hpp"
#include "platform/window/X11Window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>

namespace sorv::platform::window {

namespace {

constexpr int MinimumWidth = 20;
constexpr int MinimumHeight = 80;

KeyModifiers ModifiersOf(Uint16 mod)
{
    KeyModifiers modifiers;
    modifiers.shift = (mod & KMOD_SHIFT) != 0;
    modifiers.control = (mod & KMOD_CTRL) != 0;
    modifiers.leftAlt = (mod & KMOD_LALT) != 0;
    modifiers.rightAlt = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    return modifiers;
}

// The character a key gives without Shift: SDL's key code is that
// character for every key that types one; the others carry the scancode mask.
char32_t KeyCharacterOf(SDL_Keycode code)
{
    if ((code & SDLK_SCANCODE_MASK) != 0 || code < 0x20 || code == 0x7F)
    {
        return 0;
    }
    return static_cast<char32_t>(code);
}

class SDLWindowBackend final : public WindowBackend
{
public:
    ~SDLWindowBackend() override
    {
        // The window component puts the display mode back before this.
        destroy();
        for (SDL_Cursor* cursor : {m_arrow, m_hand})
        {
            if (cursor)
            {
                SDL_FreeCursor(cursor);
            }
        }
        if (m_started)
        {
            m_dropAddresses.stop();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool start() override
    {
        if (m_started)
        {
            return true;
        }
        // A click that focuses the window is also a click, as on Windows.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // SDL's own capture of a press would hold the pointer until SDL
        // handles the release, which a box's loop keeps queued: a box opened
        // on a press could take no click (see setMouseCapture).
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // An editor must not switch the desktop's compositor off.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // SDL keeps the screen saver off while the window exists, which is
        // what the engine wants of it.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            m_startError = SDL_GetError();
            return false;
        }
        m_driver = SDL_GetCurrentVideoDriver();
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        m_startError = VideoDriverRefusal(m_driver, requested ? requested : "");
        if (!m_startError.empty())
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // The player's events ride the event queue, which SDL lets any
        // thread push to.
        const Uint32 playerType = SDL_RegisterEvents(1);
        m_playerEventType = playerType == static_cast<Uint32>(-1) ? 0 : playerType;
        m_dropAddresses.start();
        m_started = true;
        return true;
    }

    // The window loads the GL driver and asks GLX for a context: a driver
    // that fails there raises an X error, which makes a failed device
    // (the device falls through to the CPU renderer), not the end.
    static SDL_Window* CreateGLWindow(const WindowCreation& creation, Uint32 flags)
    {
        X11ErrorGuard guard;
        SDL_Window* window =
            SDL_CreateWindow(creation.title.c_str(), creation.x, creation.y, creation.width, creation.height, flags);
        if (const std::string error = guard.firstError(window); !error.empty())
        {
            std::fprintf(stderr, "The window's GL driver failed with the X error %s.\n", error.c_str());
        }
        return window;
    }

    std::string videoDriver() const override { return m_driver; }
    std::string startError() const override { return m_startError; }

    bool create(const WindowCreation& creation) override
    {
        // The window's own framebuffer only receives presented frames (every
        // drawing goes into the graphics layer's targets): no depth or
        // stencil buffer, which the driver would allocate and clear at the
        // window's size.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
        flags |= creation.resizable ? SDL_WINDOW_RESIZABLE : 0;
        flags |= creation.bordered ? 0 : SDL_WINDOW_BORDERLESS;
        m_window = CreateGLWindow(creation, flags);
        if (!m_window)
        {
            return false;
        }
        // A sizeable window is never dragged smaller than 20 x 80.
        SDL_SetWindowMinimumSize(m_window, MinimumWidth, MinimumHeight);
        SDL_StartTextInput();
        // Only files are taken from drops; a window accepts them while
        // file drops are on.
        SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
        // Without it the screen is SDL's display as it found it.
        m_screenWatch.start(m_window);
        return true;
    }

    void destroy() override
    {
        if (m_window)
        {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
    }

    void show() override
    {
        if (!m_window)
        {
            return;
        }
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
        SDL_SetWindowInputFocus(m_window);
    }

    void setTitle(const std::string& title) override
    {
        if (m_window)
        {
            SDL_SetWindowTitle(m_window, title.c_str());
        }
    }

    std::string title() const override { return m_window ? SDL_GetWindowTitle(m_window) : ""; }

    bool setIcon(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height) override
    {
        if (!m_window || rgba.size() != std::size_t(width) * height * 4)
        {
            return false;
        }
        // SDL copies the pixels into the window's icon property.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                                  32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
        {
            return false;
        }
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
        return true;
    }

    void setClientSize(std::int32_t width, std::int32_t height) override
    {
        if (m_window)
        {
            SDL_SetWindowSize(m_window, width, height);
        }
    }

    void setClientPosition(std::int32_t x, std::int32_t y) override
    {
        if (m_window)
        {
            SDL_SetWindowPosition(m_window, x, y);
        }
    }

    void setStyle(bool bordered, bool resizable) override
    {
        if (m_window)
        {
            SDL_SetWindowBordered(m_window, bordered ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowResizable(m_window, resizable ? SDL_TRUE : SDL_FALSE);
        }
    }

    void minimize() override
    {
        if (m_window)
        {
            SDL_MinimizeWindow(m_window);
        }
    }

    void maximize() override
    {
        if (m_window)
        {
            SDL_MaximizeWindow(m_window);
        }
    }

    void restore() override
    {
        if (m_window)
        {
            SDL_RestoreWindow(m_window);
        }
    }

    void setTopmost() override
    {
        if (m_window)
        {
            SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
        }
    }

    // The X server's own grab of a press already keeps the motion and the
    // release coming to the window while a button is held, and ends with
    // the release. A grab of ours would outlive the release while a box's
    // loop holds it queued, and letting one go mid-press ends the server's
    // grab too, so SDL would miss the release over a box opened on the
    // press (and then take the next press for none).
    void setMouseCapture(bool) override {}

    void setCursorConfined(bool confined) override
    {
        if (m_window)
        {
            SDL_SetWindowMouseGrab(m_window, confined ? SDL_TRUE : SDL_FALSE);
        }
    }

    bool loadSystemCursors() override
    {
        if (!m_arrow)
        {
            m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        }
        if (!m_hand)
        {
            m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        }
        return m_hand != nullptr;
    }

    void setCursorShape(CursorShape shape) override
    {
        // Asked for on every motion over the window: only a change is sent.
        if (shape == m_shape)
        {
            return;
        }
        m_shape = shape;
        if (shape == CursorShape::Hidden)
        {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        if (SDL_Cursor* cursor = shape == CursorShape::Hand ? m_hand : m_arrow)
        {
            SDL_SetCursor(cursor);
        }
        SDL_ShowCursor(SDL_ENABLE);
    }

    void warpCursor(std::int32_t x, std::int32_t y) override
    {
        if (m_window)
        {
            SDL_WarpMouseInWindow(m_window, x, y);
        }
    }

    void setTextInputArea(const ClientArea& area) override
    {
        SDL_Rect rect{area.x, area.y, area.width, area.height};
        SDL_SetTextInputRect(&rect);
    }

    void setAcceptsDrops(bool accepts) override { SDL_EventState(SDL_DROPFILE, accepts ? SDL_ENABLE : SDL_DISABLE); }

    // A change of ours is queued, and the screen's new size taken at once.
    bool setDisplayMode(std::int32_t width, std::int32_t height) override
    {
        const bool set = m_displayModes.set(m_window, width, height);
        const bool resized = m_screenWatch.catchUp();
        m_displayChangeQueued = m_displayChangeQueued || set || resized;
        return set;
    }

    bool restoreDisplayMode() override
    {
        const bool changes = m_displayModes.keeps();
        const bool restored = m_displayModes.restore();
        const bool resized = m_screenWatch.catchUp();
        m_displayChangeQueued = m_displayChangeQueued || (changes && restored) || resized;
        return restored;
    }

    // Another program's change of the screen is queued with the window
    // system's events.
    void pump() override
    {
        SDL_PumpEvents();
        m_displayChangeQueued = m_screenWatch.takeChanges() || m_displayChangeQueued;
    }

    bool pollEvent(InputEvent& event) override
    {
        if (m_displayChangeQueued)
        {
            m_displayChangeQueued = false;
            event = {};
            event.kind = InputEventKind::DisplayChanged;
            return true;
        }
        SDL_Event sdl;
        while (m_pendingEvents.empty() && SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        {
            if (sdl.type == SDL_DROPFILE && m_dropAddresses.holdsADrop())
            {
                // The drop's addresses, read whole, stand in for SDL's paths.
                SDL_free(sdl.drop.file);
                continue;
            }
            if (translate(sdl, event))
            {
                if (event.kind != InputEventKind::DropComplete)
                {
                    return true;
                }
                queueDropAddresses(event);
            }
        }
        if (m_pendingEvents.empty())
        {
            return false;
        }
        event = std::move(m_pendingEvents.front());
        m_pendingEvents.pop_front();
        return true;
    }

    ClientArea clientArea() const override
    {
        ClientArea area;
        if (m_window)
        {
            SDL_GetWindowPosition(m_window, &area.x, &area.y);
            SDL_GetWindowSize(m_window, &area.width, &area.height);
        }
        return area;
    }

    Borders borders() const override
    {
        Borders borders;
        if (m_window &&
            SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        {
            borders = {};
        }
        return borders;
    }

    WindowFlags flags() const override
    {
        WindowFlags flags;
        if (m_window)
        {
            const Uint32 sdl = SDL_GetWindowFlags(m_window);
            flags.visible = (sdl & SDL_WINDOW_SHOWN) != 0;
            flags.focused = (sdl & SDL_WINDOW_INPUT_FOCUS) != 0;
            flags.minimized = (sdl & SDL_WINDOW_MINIMIZED) != 0;
            flags.maximized = (sdl & SDL_WINDOW_MAXIMIZED) != 0;
        }
        return flags;
    }

    DisplayInfo display() const override
    {
        DisplayInfo info;
        const int index = m_window ? std::max(SDL_GetWindowDisplayIndex(m_window), 0) : 0;
        SDL_Rect bounds;
        SDL_Rect usable;
        if (const std::optional<ClientArea> monitor = m_screenWatch.monitor())
        {
            info.x = monitor->x;
            info.y = monitor->y;
            info.width = monitor->width;
            info.height = monitor->height;
            info.usable = m_screenWatch.workArea().value_or(*monitor);
        }
        // SDL lists the primary first, with the modes it found at start-up.
        else if (SDL_GetDisplayBounds(0, &bounds) == 0)
        {
            info.x = bounds.x;
            info.y = bounds.y;
            info.width = bounds.w;
            info.height = bounds.h;
            info.usable = SDL_GetDisplayUsableBounds(0, &usable) == 0
                              ? ClientArea{usable.x, usable.y, usable.w, usable.h}
                              : ClientArea{bounds.x, bounds.y, bounds.w, bounds.h};
        }
        float diagonal = 0.0f;
        float horizontal = 0.0f;
        float vertical = 0.0f;
        if (SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) == 0 && std::isfinite(horizontal) &&
            horizontal > 0.0f)
        {
            info.dpiScale = horizontal / 96.0;
        }
        return info;
    }

    ScreenPoint cursor() const override
    {
        ScreenPoint point;
        SDL_GetGlobalMouseState(&point.x, &point.y);
        return point;
    }

    bool hasTouchScreen() const override { return SDL_GetNumTouchDevices() > 0; }

    void postPlayerEvent(const PlayerNotice& notice) override
    {
        const Uint32 type = m_playerEventType.load();
        if (type == 0)
        {
            return;
        }
        SDL_Event sdl{};
        sdl.type = type;
        sdl.user.code = static_cast<Sint32>(notice.kind);
        sdl.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(notice.generation));
        sdl.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(notice.status));
        SDL_PushEvent(&sdl);
    }

    void* nativeHandle() const override { return m_window; }

    std::uint64_t systemWindowId() const override { return X11WindowIdOf(m_window); }

private:
    // The drop's items as addresses, when they were read, then its end.
    void queueDropAddresses(const InputEvent& complete)
    {
        if (std::optional<std::vector<std::string>> addresses = m_dropAddresses.take())
        {
            for (std::string& address : *addresses)
            {
                InputEvent file;
                file.kind = InputEventKind::DropFile;
                file.text = std::move(address);
                m_pendingEvents.push_back(std::move(file));
            }
        }
        m_pendingEvents.push_back(complete);
    }

    bool translate(const SDL_Event& sdl, InputEvent& event) const
    {
        event = {};
        switch (sdl.type)
        {
        case SDL_QUIT:
            event.kind = InputEventKind::Quit;
            return true;
        case SDL_WINDOWEVENT:
            return translateWindowEvent(sdl.window, event);
        case SDL_DISPLAYEVENT:
            event.kind = InputEventKind::DisplayChanged;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.kind = sdl.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
            event.scanCode = static_cast<std::uint16_t>(sdl.key.keysym.scancode);
            event.keyCharacter = KeyCharacterOf(sdl.key.keysym.sym);
            event.modifiers = ModifiersOf(sdl.key.keysym.mod);
            event.repeat = sdl.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            event.kind = InputEventKind::TextInput;
            event.text = sdl.text.text;
            event.modifiers = ModifiersOf(static_cast<Uint16>(SDL_GetModState()));
            return true;
        case SDL_MOUSEMOTION:
            if (sdl.motion.which == SDL_TOUCH_MOUSEID)
            {
                return false;
            }
            event.kind = InputEventKind::MouseMotion;
            event.x = sdl.motion.x;
            event.y = sdl.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch reaches the engine as touch; its emulated mouse would
            // count every tap twice.
            if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button < 1 || sdl.button.button > 5)
            {
                return false;
            }
            event.kind =
                sdl.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseButtonDown : InputEventKind::MouseButtonUp;
            event.button = static_cast<MouseButton>(sdl.button.button);
            event.x = sdl.button.x;
            event.y = sdl.button.y;
            return true;
        case SDL_MOUSEWHEEL:
        {
            if (sdl.wheel.which == SDL_TOUCH_MOUSEID)
            {
                return false;
            }
            const int sign = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            event.kind = InputEventKind::MouseWheel;
            event.wheelX = sign * sdl.wheel.x;
            event.wheelY = sign * sdl.wheel.y;
            return event.wheelX != 0 || event.wheelY != 0;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            event.kind = sdl.type == SDL_FINGERDOWN ? InputEventKind::FingerDown
                         : sdl.type == SDL_FINGERUP ? InputEventKind::FingerUp
                                                    : InputEventKind::FingerMotion;
            event.fingerId = sdl.tfinger.fingerId;
            event.fingerX = sdl.tfinger.x;
            event.fingerY = sdl.tfinger.y;
            return true;
        case SDL_TEXTEDITING:
            event.kind = InputEventKind::TextEditing;
            event.text = sdl.edit.text;
            return true;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPBEGIN:
        {
            // The drop's text belongs to the receiver.
            const bool file = sdl.type == SDL_DROPFILE && sdl.drop.file;
            if (file)
            {
                event.kind = InputEventKind::DropFile;
                event.text = sdl.drop.file;
            }
            SDL_free(sdl.drop.file);
            return file;
        }
        case SDL_DROPCOMPLETE:
            // SDL gives no drop point; the pointer is where the drop ended.
            event.kind = InputEventKind::DropComplete;
            if (!X11PointerOf(m_window, event.x, event.y))
            {
                SDL_GetGlobalMouseState(&event.x, &event.y);
            }
            return true;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            event.kind = InputEventKind::DevicesChanged;
            return true;
        default:
            if (sdl.type != 0 && sdl.type == m_playerEventType.load())
            {
                event.kind = InputEventKind::PlayerEvent;
                event.player.kind = static_cast<std::uint32_t>(sdl.user.code);
                event.player.generation = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sdl.user.data1));
                event.player.status = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(sdl.user.data2));
                return true;
            }
            return false;
        }
    }

    static bool translateWindowEvent(const SDL_WindowEvent& window, InputEvent& event)
    {
        switch (window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            event.kind = InputEventKind::CloseRequested;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = InputEventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = InputEventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = InputEventKind::SizeChanged;
            event.x = window.data1;
            event.y = window.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            event.kind = InputEventKind::Minimized;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            event.kind = InputEventKind::Maximized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            event.kind = InputEventKind::Restored;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            event.kind = InputEventKind::Moved;
            event.x = window.data1;
            event.y = window.data2;
            return true;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            event.kind = InputEventKind::DisplayChanged;
            return true;
        default:
            return false;
        }
    }

    SDL_Window* m_window = nullptr;
    bool m_started = false;
    // 0 until start registered it.
    std::atomic<Uint32> m_playerEventType{0};
    std::string m_driver;
    std::string m_startError;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    CursorShape m_shape = CursorShape::Arrow;
    X11DisplayModes m_displayModes;
    bool m_displayChangeQueued = false;
    X11DropAddresses m_dropAddresses;
    // Events made from one of SDL's, handed out before SDL's next.
    std::deque<InputEvent> m_pendingEvents;
    X11ScreenWatch m_screenWatch;
};

} // namespace

std::unique_ptr<WindowBackend> CreateSDLWindowBackend()
{
    return std::make_unique<SDLWindowBackend>();
}

bool QueueCloseRequest(void* nativeHandle)
{
    auto* window = static_cast<SDL_Window*>(nativeHandle);
    if (!window)
    {
        return false;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window);
    return SDL_PushEvent(&event) == 1;
}

} // namespace sorv::platform::window
