#pragma once
// What the window system reports, in its own terms and before the window
// procedure sees it: the SDL pump produces these, and the scripted window
// system of the tests replays them.

#include "platform/window/PlayerNotice.hpp"

#include <cstdint>
#include <string>

namespace sorv::platform::window {

enum class InputEventKind
{
    Quit,           // the process was asked to end (a signal, the session)
    CloseRequested, // the close button, or the window manager's close
    FocusGained,
    FocusLost,
    SizeChanged, // x, y: the new client size
    Minimized,
    Maximized,
    Restored,
    Moved, // x, y: the client area's new top-left on the screen
    DisplayChanged,
    KeyDown,
    KeyUp,
    TextInput,       // text: what the keyboard typed, UTF-8
    MouseMotion,     // x, y: the cursor in client pixels
    MouseButtonDown, // button; x, y in client pixels
    MouseButtonUp,
    MouseWheel, // wheelX, wheelY
    FingerDown, // fingerId; fingerX, fingerY
    FingerMotion,
    FingerUp,
    DevicesChanged, // a joystick or game controller came or went
    TextEditing,    // text: the input method's composition so far, "" when it ended
    DropFile,       // text: one file of a drop, a UTF-8 path
    DropComplete,   // x, y: the cursor on the screen when the drop ended
    PlayerEvent,    // player: what the media player posted from its thread
};

enum class MouseButton : std::uint8_t
{
    Left = 1,
    Middle = 2,
    Right = 3,
    X1 = 4,
    X2 = 5,
};

struct KeyModifiers
{
    bool shift = false;
    bool control = false;
    bool leftAlt = false;
    // The right Alt key: AltGr on most layouts, which types characters.
    bool rightAlt = false;
};

struct InputEvent
{
    InputEventKind kind = InputEventKind::Quit;

    // Keys: the USB HID usage of the physical key (keyboard page), the
    // character the active layout gives the key without Shift (0 for keys
    // that give none), the modifiers held, and auto-repeat.
    std::uint16_t scanCode = 0;
    char32_t keyCharacter = 0;
    KeyModifiers modifiers;
    bool repeat = false;

    std::string text;

    MouseButton button = MouseButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Wheel notches: positive rolled away from the user, positive right.
    std::int32_t wheelX = 0;
    std::int32_t wheelY = 0;

    // Touch: a contact's id and its position as fractions of the client area.
    std::int64_t fingerId = 0;
    float fingerX = 0.0f;
    float fingerY = 0.0f;

    PlayerNotice player;
};

} // namespace sorv::platform::window
