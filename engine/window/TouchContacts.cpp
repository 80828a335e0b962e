#include "engine/window/TouchContacts.hpp"

namespace sorv {

void TouchContacts::record(const platform::window::TouchInput* inputs, uint32 count, Point clientOrigin)
{
    using platform::window::TouchFlags::Up;
    std::lock_guard lock(m_mutex);
    m_contacts.clear();
    for (uint32 i = 0; i < count; ++i)
    {
        const bool lifting = (inputs[i].flags & Up) != 0;
        if (!m_primaryId.hasValue() && !lifting)
        {
            m_primaryId = inputs[i].id;
            break;
        }
        // Only the primary contact's own lift ends it: another finger
        // leaving must not take the cursor from the one that drives it.
        if (lifting && m_primaryId.hasValue() && m_primaryId.value() == inputs[i].id)
        {
            m_primaryId.reset();
        }
    }
    for (uint32 i = 0; i < count; ++i)
    {
        // Hundredths of a pixel, truncated toward zero.
        const Point screen{inputs[i].x / 100, inputs[i].y / 100};
        m_contacts.push_back({{screen.x - clientOrigin.x, screen.y - clientOrigin.y}, screen, inputs[i].id});
    }
}

TouchContactsView TouchContacts::view() const
{
    std::lock_guard lock(m_mutex);
    return {m_primaryId, m_contacts};
}

} // namespace sorv
