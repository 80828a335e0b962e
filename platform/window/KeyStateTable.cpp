#include "platform/window/KeyStateTable.hpp"

#include "platform/window/VirtualKey.hpp"

namespace sorv::platform::window {

void KeyStateTable::set(std::uint8_t virtualKey, bool down)
{
    m_down[virtualKey].store(down ? 1 : 0, std::memory_order_release);
    const std::uint8_t generic = VirtualKey::GenericOf(virtualKey);
    if (generic != 0)
    {
        // The two sides are neighbours: the left code is even.
        const std::uint8_t left = virtualKey & ~std::uint8_t(1);
        const bool eitherSide = isDown(left) || isDown(static_cast<std::uint8_t>(left + 1));
        m_down[generic].store(eitherSide ? 1 : 0, std::memory_order_release);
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

void KeyStateTable::copyTo(std::array<std::uint8_t, 256>& bytes) const
{
    for (std::size_t k = 0; k < bytes.size(); ++k)
    {
        bytes[k] = m_down[k].load(std::memory_order_acquire) ? DownBit : 0;
    }
}

} // namespace sorv::platform::window
