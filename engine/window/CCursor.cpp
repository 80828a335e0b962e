/*
 * Chooses the system cursor's shape, moves the cursor and draws a custom one as a picture.
 * setStyle stores the setting, applyStyle turns it into a system shape, and draw paints the
 * picture for the Custom style. init looks up the window that setPos and applyStyle need; without
 * it both do nothing.
 */
#include "engine/window/CCursor.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Mouse.hpp"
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
    // The cursor is moved only while the window has focus, so it is not pulled away from another
    // program.
    ISorvantWindow* window = SorvantEngine::GetWindow();
    if (!m_window || !window || !window->getState().focused)
    {
        return;
    }
    // A call the UI thread no longer serves is logged by the notifier.
    static_cast<void>(UIThread::Run([&] { m_window->backend().warpCursor(pos.x, pos.y); }));
}

CursorSetting CCursor::getStyle() const
{
    return {static_cast<CursorStyle>(m_style.load()), m_image, m_hotSpot};
}

void CCursor::setStyle(const CursorSetting& setting)
{
    m_image = setting.image;
    m_hotSpot = setting.hotSpot;
    // applyStyle reads this value alone, so the picture and hot spot need no lock.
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
    if (static_cast<CursorStyle>(m_style.load()) != CursorStyle::Custom || !m_image)
    {
        return;
    }
    const Point pos = Mouse::Pos();
    // The hot spot lands on the mouse position: at (100, 50) with hot spot (8, 4) the picture
    // starts at (92, 46).
    m_image->draw({static_cast<double>(pos.x - m_hotSpot.x), static_cast<double>(pos.y - m_hotSpot.y)});
}

} // namespace sorv
