#include "engine/window/CCursor.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIThread.hpp"
#include "platform/window/NativeWindow.hpp"

namespace sorv {

namespace pw = platform::window;

bool CCursor::init()
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    m_window = window ? window->getHWND() : nullptr;
    return m_window && m_window->backend().loadSystemCursors();
}

void CCursor::setPos(const Point& pos)
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    if (!m_window || !window || !window->getState().focused)
    {
        return;
    }
    UIThread::Run([&] { m_window->backend().warpCursor(pos.x, pos.y); });
}

CursorSetting CCursor::getStyle() const
{
    return {static_cast<CursorStyle>(m_style.load()), m_hotSpot};
}

void CCursor::setStyle(const CursorSetting& setting)
{
    m_hotSpot = setting.hotSpot;
    m_style.store(static_cast<int32>(setting.style));
}

void CCursor::applyStyle()
{
    if (!m_window || !m_window->exists())
    {
        return;
    }
    pw::CursorShape shape = pw::CursorShape::Hidden;
    switch (static_cast<CursorStyle>(m_style.load()))
    {
    case CursorStyle::Arrow:
        shape = pw::CursorShape::Arrow;
        break;
    case CursorStyle::Hand:
        shape = pw::CursorShape::Hand;
        break;
    default:
        // The custom cursor, and any other value, hide the system's.
        break;
    }
    m_window->backend().setCursorShape(shape);
}

void CCursor::draw()
{
    // The custom cursor's picture is drawn here, its top-left corner at the
    // mouse position less the hot spot, once the 2D renderer exists to draw
    // it; until then a custom cursor only hides the system's.
}

} // namespace sorv
