#pragma once
// Turns what the window system reports into window messages, as Windows
// would have sent them, and keeps the key-state table in step on the way.
// SDL sends no control characters as text, so Backspace, Tab, Enter,
// Escape and Ctrl+letter make their typed characters here from the keys.
// UI thread only.

#include "platform/window/InputEvent.hpp"
#include "platform/window/KeyStateTable.hpp"
#include "platform/window/ScreenGeometry.hpp"
#include "platform/window/WindowMessage.hpp"

#include <cstdint>
#include <vector>

namespace sorv::platform::window {

class MessageTranslator
{
public:
    explicit MessageTranslator(KeyStateTable& keys) : m_keys(keys) {}

    // Appends the messages of one event: most make one, a key press may
    // add its typed character, and some (a plain motion) make none.
    void translate(const InputEvent& event, const ClientArea& area, std::vector<WindowMessage>& out);

private:
    struct Contact
    {
        std::int64_t fingerId;
        std::uint32_t id;
        TouchInput input;
    };

    void translateKey(const InputEvent& event, bool down, std::vector<WindowMessage>& out);
    void translateText(const InputEvent& event, std::vector<WindowMessage>& out);
    void translateButton(const InputEvent& event, bool down, std::vector<WindowMessage>& out);
    void translateFinger(const InputEvent& event, const ClientArea& area, std::vector<WindowMessage>& out);
    void translateDrop(const InputEvent& event, const ClientArea& area, std::vector<WindowMessage>& out);

    KeyStateTable& m_keys;
    // Touch contacts that are down, in the order they touched.
    std::vector<Contact> m_contacts;
    std::uint32_t m_nextContactId = 1;
    // A size change of a maximised window reports SizeKind::Maximized.
    bool m_maximized = false;
    // An input method's composition is under way.
    bool m_composing = false;
    // The files of a drop that has not ended yet.
    std::vector<std::string> m_droppedFiles;
};

} // namespace sorv::platform::window
