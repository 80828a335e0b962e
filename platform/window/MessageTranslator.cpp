/*
 * Turns each input event into any number of window messages, appended to the caller's list.
 * translate picks by kind and leaves keys, text, buttons, touch and drops to helpers. Some state
 * lasts from one event to the next (maximized or not, a running composition, the live touch
 * contacts, the files of an unfinished drop), so events must be passed in the order they happened.
 * Key and button events and the loss of focus also update the key table, which other code reads
 * apart from the messages.
 */
#include "platform/window/MessageTranslator.hpp"

#include "platform/system/Utf8Decoder.hpp"
#include "platform/window/KeyMapping.hpp"
#include "platform/window/VirtualKey.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::platform::window {

namespace {

namespace VK = VirtualKey;

WindowMessage Message(MessageKind kind)
{
    WindowMessage message;
    message.kind = kind;
    return message;
}

WindowMessage CharMessage(char16_t unit)
{
    WindowMessage message = Message(MessageKind::Char);
    message.unit = unit;
    return message;
}

// VirtualKeyOf gives Alt only as a side code, so the generic code need not be tested.
bool IsAltKey(std::uint8_t virtualKey)
{
    return virtualKey == VK::LeftMenu || virtualKey == VK::RightMenu;
}

// Alt without Control makes system keys (the menu keys of Windows); with
// Control it is AltGr, which types characters.
bool AltAlone(const KeyModifiers& modifiers)
{
    return (modifiers.leftAlt || modifiers.rightAlt) && !modifiers.control;
}

// The typed character that a key press makes by itself, or 0.
char16_t ControlCharacter(std::uint8_t virtualKey, const KeyModifiers& modifiers)
{
    // These keys give their character whatever Shift or Control says; translateKey does not ask
    // for system keys.
    switch (virtualKey)
    {
    case VK::Back:
        return 8;
    case VK::Tab:
        return 9;
    case VK::Return:
        return 13;
    case VK::Escape:
        return 27;
    default:
        break;
    }
    const bool isLetter = virtualKey >= VK::LetterA && virtualKey < VK::LetterA + 26;
    // Control together with Alt counts as AltGr, whose characters arrive as text instead.
    if (isLetter && modifiers.control && !modifiers.leftAlt && !modifiers.rightAlt)
    {
        // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
        return static_cast<char16_t>(virtualKey - VK::LetterA + 1);
    }
    return 0;
}

// A touch position in hundredths of a screen pixel. With the client area at 100 and 800 wide, a
// fraction of 0.5 gives (100 + 400) * 100 = 50000.
std::int32_t Hundredths(float fraction, std::int32_t origin, std::int32_t extent)
{
    return static_cast<std::int32_t>(std::lround((origin + double(fraction) * extent) * 100.0));
}

WindowMessage SizeMessage(SizeKind kind, std::int32_t width, std::int32_t height)
{
    WindowMessage message = Message(MessageKind::Size);
    message.sizeKind = kind;
    message.width = width;
    message.height = height;
    return message;
}

} // namespace

void MessageTranslator::translate(const InputEvent& event, const ClientArea& area, std::vector<WindowMessage>& out)
{
    switch (event.kind)
    {
    case InputEventKind::Quit:
    case InputEventKind::CloseRequested:
        // The application decides whether to end, as with the close button.
        out.push_back(Message(MessageKind::Close));
        break;
    case InputEventKind::FocusGained:
        out.push_back(Message(MessageKind::SetFocus));
        break;
    case InputEventKind::FocusLost:
        // Marks every key and button as up in the table. No KeyUp messages are made for them, so
        // KillFocus is the only sign in the message list.
        m_keys.releaseAll();
        out.push_back(Message(MessageKind::KillFocus));
        break;
    case InputEventKind::SizeChanged:
        // The event does not say whether the window is maximized, so the last Maximized or
        // Restored decides.
        out.push_back(SizeMessage(m_maximized ? SizeKind::Maximized : SizeKind::Restored, event.x, event.y));
        break;
    case InputEventKind::Minimized:
        // m_maximized stays as it was; only Maximized and Restored change it.
        out.push_back(SizeMessage(SizeKind::Minimized, 0, 0));
        break;
    case InputEventKind::Maximized:
        m_maximized = true;
        // The size comes from area, as only SizeChanged carries one in x and y.
        out.push_back(SizeMessage(SizeKind::Maximized, area.width, area.height));
        break;
    case InputEventKind::Restored:
        m_maximized = false;
        out.push_back(SizeMessage(SizeKind::Restored, area.width, area.height));
        break;
    case InputEventKind::DisplayChanged:
        out.push_back(Message(MessageKind::DisplayChange));
        break;
    case InputEventKind::KeyDown:
        translateKey(event, true, out);
        break;
    case InputEventKind::KeyUp:
        translateKey(event, false, out);
        break;
    case InputEventKind::TextInput:
        translateText(event, out);
        break;
    case InputEventKind::MouseButtonDown:
        translateButton(event, true, out);
        break;
    case InputEventKind::MouseButtonUp:
        translateButton(event, false, out);
        break;
    case InputEventKind::MouseWheel:
        // One event can turn both wheels and then gives two messages, the vertical one first. A
        // wheelY of -2 becomes a delta of -2 * WheelDelta.
        if (event.wheelY != 0)
        {
            WindowMessage message = Message(MessageKind::MouseWheel);
            message.wheelDelta = event.wheelY * WheelDelta;
            out.push_back(message);
        }
        if (event.wheelX != 0)
        {
            WindowMessage message = Message(MessageKind::MouseHWheel);
            message.wheelDelta = event.wheelX * WheelDelta;
            out.push_back(message);
        }
        break;
    case InputEventKind::FingerDown:
    case InputEventKind::FingerMotion:
    case InputEventKind::FingerUp:
        translateFinger(event, area, out);
        break;
    case InputEventKind::DevicesChanged:
        out.push_back(Message(MessageKind::DeviceChange));
        break;
    case InputEventKind::PlayerEvent:
    {
        WindowMessage message = Message(MessageKind::PlayerEvent);
        message.player = event.player;
        out.push_back(message);
    }
    break;
    case InputEventKind::MouseMotion:
        // The cursor is sampled; its shape is asked for while it is over
        // the client area, as the system would.
        if (event.x >= 0 && event.y >= 0 && event.x < area.width && event.y < area.height)
        {
            out.push_back(Message(MessageKind::SetCursor));
        }
        break;
    case InputEventKind::TextEditing:
        // Only the step from no text to some text starts a composition: "n", "ni", "" gives one
        // message, and the next non-empty text gives another.
        if (!event.text.empty() && !m_composing)
        {
            out.push_back(Message(MessageKind::ImeStartComposition));
        }
        m_composing = !event.text.empty();
        break;
    case InputEventKind::DropFile:
    case InputEventKind::DropComplete:
        translateDrop(event, area, out);
        break;
    case InputEventKind::Moved:
        // The window's place is sampled, not messaged.
        break;
    }
}

void MessageTranslator::translateKey(const InputEvent& event, bool down, std::vector<WindowMessage>& out)
{
    const std::uint8_t virtualKey = VirtualKeyOf(event.scanCode, event.keyCharacter);
    // An unknown key leaves no trace, neither in the key table nor as a message.
    if (virtualKey == 0)
    {
        return;
    }
    if (down)
    {
        // The table gets the side code and keeps the generic one in step itself; passing the
        // generic code would lose the side.
        m_keys.press(virtualKey);
    }
    else
    {
        m_keys.release(virtualKey);
    }

    // The Alt keys are tested by code as well as by modifier, so they stay system keys even while
    // Control is held or when the modifiers no longer show Alt on release.
    const bool system = virtualKey == VK::F10 || IsAltKey(virtualKey) || AltAlone(event.modifiers);
    MessageKind kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    if (system)
    {
        kind = down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp;
    }
    WindowMessage message = Message(kind);
    const std::uint8_t generic = VK::GenericOf(virtualKey);
    // The message names Shift, Control and Alt without their side; other keys have no generic code
    // and keep their own.
    message.virtualKey = generic != 0 ? generic : virtualKey;
    message.repeat = event.repeat;
    out.push_back(message);

    if (down && !system)
    {
        // Follows its KeyDown in the list, and comes again with each auto-repeat. A system key
        // types nothing here.
        if (const char16_t unit = ControlCharacter(virtualKey, event.modifiers))
        {
            out.push_back(CharMessage(unit));
        }
    }
}

void MessageTranslator::translateText(const InputEvent& event, std::vector<WindowMessage>& out)
{
    // Committed text ends a composition.
    m_composing = false;
    // Alt with a letter is a menu key on Windows, not a typed character.
    if (event.modifiers.leftAlt && !event.modifiers.control)
    {
        return;
    }
    // One message per UTF-16 unit, so a character outside the basic plane arrives as two, its high
    // surrogate first.
    for (const char16_t unit : platform::Utf16FromUtf8(event.text))
    {
        // Control characters come from the key presses alone.
        if (unit >= 0x20 && unit != 0x7F)
        {
            out.push_back(CharMessage(unit));
        }
    }
}

void MessageTranslator::translateButton(const InputEvent& event, bool down, std::vector<WindowMessage>& out)
{
    // The left button's values are the starting point; the other cases replace them.
    std::uint8_t virtualKey = VK::LeftButton;
    MessageKind kind = down ? MessageKind::LButtonDown : MessageKind::LButtonUp;
    std::uint8_t xButton = 0;
    switch (event.button)
    {
    case MouseButton::Left:
        break;
    case MouseButton::Right:
        virtualKey = VK::RightButton;
        kind = down ? MessageKind::RButtonDown : MessageKind::RButtonUp;
        break;
    case MouseButton::Middle:
        virtualKey = VK::MiddleButton;
        kind = down ? MessageKind::MButtonDown : MessageKind::MButtonUp;
        break;
    case MouseButton::X1:
    case MouseButton::X2:
        // Both side buttons share one message kind, and xButton (1 or 2) tells them apart. It
        // stays 0 for the other buttons.
        xButton = event.button == MouseButton::X1 ? 1 : 2;
        virtualKey = xButton == 1 ? VK::XButton1 : VK::XButton2;
        kind = down ? MessageKind::XButtonDown : MessageKind::XButtonUp;
        break;
    }
    if (down)
    {
        m_keys.press(virtualKey);
    }
    else
    {
        m_keys.release(virtualKey);
    }
    // The event's x and y are not copied into the message.
    WindowMessage message = Message(kind);
    message.xButton = xButton;
    out.push_back(message);
}

void MessageTranslator::translateFinger(const InputEvent& event, const ClientArea& area,
                                        std::vector<WindowMessage>& out)
{
    auto contact = std::find_if(m_contacts.begin(), m_contacts.end(),
                                [&](const Contact& c) { return c.fingerId == event.fingerId; });
    // A second FingerDown with a known id reuses its contact instead of adding a duplicate.
    if (event.kind == InputEventKind::FingerDown && contact == m_contacts.end())
    {
        // Contacts get a running number of our own, which stays the same from down to up whatever
        // the window system's finger id is.
        m_contacts.push_back({event.fingerId, m_nextContactId++, {}});
        // push_back may move the elements, so the iterator found before it is no longer valid.
        contact = m_contacts.end() - 1;
    }
    if (contact == m_contacts.end())
    {
        // Motion or lift of a contact that began before we were watching.
        return;
    }
    contact->input.x = Hundredths(event.fingerX, area.x, area.width);
    contact->input.y = Hundredths(event.fingerY, area.y, area.height);
    contact->input.id = contact->id;

    WindowMessage message = Message(MessageKind::Touch);
    // Each message lists all live contacts, not just the one that changed. With two fingers down
    // and the second lifting, the first is sent as Move at its last position and the second as Up.
    for (Contact& c : m_contacts)
    {
        TouchInput input = c.input;
        input.flags = TouchFlags::Move;
        if (&c == &*contact)
        {
            input.flags = event.kind == InputEventKind::FingerDown ? TouchFlags::Down
                          : event.kind == InputEventKind::FingerUp ? TouchFlags::Up
                                                                   : TouchFlags::Move;
        }
        message.touches.push_back(input);
    }
    // Erased only after the loop, so that the lifted contact is still in the message with its Up
    // flag.
    if (event.kind == InputEventKind::FingerUp)
    {
        m_contacts.erase(contact);
    }
    out.push_back(std::move(message));
}

void MessageTranslator::translateDrop(const InputEvent& event, const ClientArea& area, std::vector<WindowMessage>& out)
{
    // Files come one event at a time and are held back until DropComplete, so that a drop gives a
    // single message with all of them.
    if (event.kind == InputEventKind::DropFile)
    {
        m_droppedFiles.push_back(event.text);
        return;
    }
    // A drop that brought no files makes no message.
    if (m_droppedFiles.empty())
    {
        return;
    }
    WindowMessage message = Message(MessageKind::DropFiles);
    message.files = std::move(m_droppedFiles);
    // A moved-from vector has no promised contents; clearing it makes sure the next drop starts
    // empty.
    m_droppedFiles.clear();
    // From screen to client coordinates: a cursor at 500 with the client area at 100 gives 400.
    message.x = event.x - area.x;
    message.y = event.y - area.y;
    out.push_back(std::move(message));
}

} // namespace sorv::platform::window
