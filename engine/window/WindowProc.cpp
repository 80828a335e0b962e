/*
 * Translates a window message into calls on the target and tells the caller whether default
 * handling should follow. It keeps no state of its own: possible exit causes go out as ExitEvent
 * flags, while text, wheel, touch, size and device changes have their own calls. Kinds without a
 * case are passed on untouched.
 */
#include "engine/window/WindowProc.hpp"

#include "engine/core/ExitEvent.hpp"
#include "platform/window/VirtualKey.hpp"

namespace sorv {

namespace {

using platform::window::MessageKind;
using platform::window::SizeKind;
namespace VK = platform::window::VirtualKey;

constexpr bool PassOn = true;
constexpr bool Handled = false;

} // namespace

// The media player's events reach it with the media player; the window
// system sends no such message until then.
bool WindowProc(const platform::window::WindowMessage& message, WindowProcTarget& target)
{
    switch (message.kind)
    {
    case MessageKind::Destroy:
        // Quitting is posted on destruction, not on Close, which merely reports an event.
        target.postQuit();
        return PassOn;
    case MessageKind::Size:
        // Other size kinds, such as minimising, request no resize and go on to default handling.
        if (message.sizeKind == SizeKind::Restored || message.sizeKind == SizeKind::Maximized)
        {
            target.requestResize();
            return Handled;
        }
        return PassOn;
    case MessageKind::KillFocus:
        target.reportEvent(ExitEvent::Unfocus);
        return PassOn;
    case MessageKind::Close:
        // The application decides whether to end; the window stays.
        target.reportEvent(ExitEvent::CloseButton);
        // Default handling of a close message would destroy the window.
        return Handled;
    case MessageKind::DisplayChange:
        target.notifyDisplayChange();
        return PassOn;
    case MessageKind::KeyDown:
        if (message.virtualKey == VK::Escape)
        {
            // Both flags go out together, so Escape also counts for a listener that waits for any
            // key.
            target.reportEvent(ExitEvent::EscapeKey | ExitEvent::AnyKey);
        }
        else if (message.virtualKey >= VK::Back)
        {
            // Codes below Back are not reported as a key.
            target.reportEvent(ExitEvent::AnyKey);
        }
        return PassOn;
    case MessageKind::SysKeyDown:
    case MessageKind::SysKeyUp:
        // Alt and F10 alone would open the window menu.
        return message.virtualKey == VK::Menu || message.virtualKey == VK::F10 ? Handled : PassOn;
    case MessageKind::Char:
        target.onChar(message.unit);
        return Handled;
    case MessageKind::LButtonDown:
        target.reportEvent(ExitEvent::LeftClick);
        // Capture keeps mouse messages coming while a drag leaves the client area, so the release
        // is seen there too.
        target.setMouseCapture(true);
        return Handled;
    case MessageKind::RButtonDown:
        target.reportEvent(ExitEvent::RightClick);
        target.setMouseCapture(true);
        return Handled;
    case MessageKind::MButtonDown:
        target.setMouseCapture(true);
        return Handled;
    case MessageKind::LButtonUp:
    case MessageKind::RButtonUp:
    case MessageKind::MButtonUp:
        target.setMouseCapture(false);
        return Handled;
    case MessageKind::MouseWheel:
        // One step per message, whatever the delta: toward the user is +1.
        target.onWheel(message.wheelDelta < 0 ? 1 : -1);
        return Handled;
    case MessageKind::MouseHWheel:
        // Here the sign is kept, so a positive delta, to the right, gives +1.
        target.onWheelH(message.wheelDelta < 0 ? -1 : 1);
        return Handled;
    case MessageKind::DeviceChange:
        target.onDeviceChange();
        return PassOn;
    case MessageKind::PlayerEvent:
        target.onPlayerEvent(message.player);
        return Handled;
    case MessageKind::SetCursor:
        target.onSetCursor();
        // Passing this on would let default handling set the cursor again.
        return Handled;
    case MessageKind::ImeStartComposition:
        target.onStartComposition();
        return PassOn;
    case MessageKind::DropFiles:
        target.onDropFiles(message);
        return Handled;
    case MessageKind::Touch:
        target.onTouch(message.touches.data(), static_cast<uint32>(message.touches.size()));
        return PassOn;
    default:
        return PassOn;
    }
}

} // namespace sorv
