#include "platform/window/KeyStateTable.hpp"

#include "platform/window/VirtualKey.hpp"

namespace sorv::platform::window {

namespace {

void Store(std::atomic<std::uint8_t>& key, std::atomic<std::uint32_t>& presses, bool down)
{
    if (!down)
    {
        key.store(0, std::memory_order_release);
        return;
    }
    // The count goes up before the key reads as down, so a step that sees the
    // key down also sees its press.
    if (key.load(std::memory_order_relaxed) == 0)
    {
        presses.fetch_add(1, std::memory_order_release);
    }
    key.store(1, std::memory_order_release);
}

} // namespace

void KeyStateTable::set(std::uint8_t virtualKey, bool down)
{
    Store(m_down[virtualKey], m_presses[virtualKey], down);
    const std::uint8_t generic = VirtualKey::GenericOf(virtualKey);
    if (generic != 0)
    {
        // The two sides are neighbours: the left code is even.
        const std::uint8_t left = virtualKey & ~std::uint8_t(1);
        const bool eitherSide = isDown(left) || isDown(static_cast<std::uint8_t>(left + 1));
        Store(m_down[generic], m_presses[generic], eitherSide);
    }
}

void KeyStateTable::press(std::uint8_t virtualKey)
{
    set(virtualKey, true);
}

void KeyStateTable::release(std::uint8_t virtualKey)
{
    set(virtualKey, false);
}

void KeyStateTable::releaseAll()
{
    for (auto& key : m_down)
    {
        key.store(0, std::memory_order_release);
    }
}

bool KeyStateTable::isDown(std::uint8_t virtualKey) const
{
    return m_down[virtualKey].load(std::memory_order_acquire) != 0;
}

void KeyStateTable::stepFrame(std::array<std::uint8_t, 256>& bytes)
{
    for (std::size_t k = 0; k < bytes.size(); ++k)
    {
        const bool downNow = m_down[k].load(std::memory_order_acquire) != 0;
        const bool unseenPress = m_presses[k].load(std::memory_order_acquire) != m_pressesSeen[k];
        bool down = false;
        if (m_lastFrame[k])
        {
            // Held on, or released; released and pressed again reads as up
            // for this frame, and the new press shows in the next.
            down = downNow && !unseenPress;
        }
        else if (unseenPress)
        {
            down = true;
            ++m_pressesSeen[k];
        }
        m_lastFrame[k] = down ? 1 : 0;
        bytes[k] = down ? DownBit : 0;
    }
}

void KeyStateTable::skipFrame()
{
    for (std::size_t k = 0; k < m_lastFrame.size(); ++k)
    {
        m_pressesSeen[k] = m_presses[k].load(std::memory_order_acquire);
        m_lastFrame[k] = 0;
    }
}

} // namespace sorv::platform::window
