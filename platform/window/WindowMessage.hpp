#pragma once
// A window message as the window procedure receives it, in the Windows
// message's terms: the kind carries the Windows message number, and the
// typed fields stand for what its wParam and lParam would carry.

#include "platform/window/PlayerNotice.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::window {

enum class MessageKind : std::uint32_t
{
    Destroy = 0x0002,
    Size = 0x0005,
    SetFocus = 0x0007,
    KillFocus = 0x0008,
    Close = 0x0010,
    SetCursor = 0x0020,
    DisplayChange = 0x007E,
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Char = 0x0102,
    SysKeyDown = 0x0104,
    SysKeyUp = 0x0105,
    ImeStartComposition = 0x010D,
    LButtonDown = 0x0201,
    LButtonUp = 0x0202,
    RButtonDown = 0x0204,
    RButtonUp = 0x0205,
    MButtonDown = 0x0207,
    MButtonUp = 0x0208,
    MouseWheel = 0x020A,
    XButtonDown = 0x020B,
    XButtonUp = 0x020C,
    MouseHWheel = 0x020E,
    DeviceChange = 0x0219,
    DropFiles = 0x0233,
    Touch = 0x0240,
    // WM_APP + 1: the media player's event.
    PlayerEvent = 0x8001,
};

// wParam of a size message.
enum class SizeKind : std::uint32_t
{
    Restored = 0,
    Minimized = 1,
    Maximized = 2,
};

// One wheel notch in the units of a wheel message's delta.
inline constexpr std::int32_t WheelDelta = 120;

// The flags of a touch contact.
namespace TouchFlags {
inline constexpr std::uint32_t Move = 0x1;
inline constexpr std::uint32_t Down = 0x2;
inline constexpr std::uint32_t Up = 0x4;
} // namespace TouchFlags

struct TouchInput
{
    // Screen position in hundredths of a pixel.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
};

struct WindowMessage
{
    MessageKind kind = MessageKind::Destroy;
    // Key messages: the virtual-key code (the generic code for Shift,
    // Control and Alt, as Windows gives them), and whether the key was
    // already down (auto-repeat).
    std::uint8_t virtualKey = 0;
    bool repeat = false;
    // Char: one UTF-16 code unit.
    char16_t unit = 0;
    // Wheel messages: the delta, in multiples of WheelDelta; positive away
    // from the user, or to the right.
    std::int32_t wheelDelta = 0;
    // Size: the kind and the new client size.
    SizeKind sizeKind = SizeKind::Restored;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // X button messages: 1 or 2.
    std::uint8_t xButton = 0;
    // Touch: every contact of the message, in order.
    std::vector<TouchInput> touches;
    // DropFiles: the files of one drop (UTF-8 paths, in order) and the drop
    // point in client pixels.
    std::vector<std::string> files;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // PlayerEvent: the event.
    PlayerNotice player;
};

} // namespace sorv::platform::window
