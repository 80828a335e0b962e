/*
 * Adapts the platform's layered window to the splash surface. create connects, makes the window
 * and hands over the picture, in that order; the fade then drives it until destroy.
 */
#include "engine/services/SplashWindow.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

constexpr const char16_t* ClassName = u"Sorvant App Splash Window";

} // namespace

bool SplashWindow::create(int32 width, int32 height, const Array<uint8>& premultipliedBGRA)
{
    m_width = width;
    m_height = height;
    // The short circuit keeps the window from being made without a connection.
    if (!m_window.connect() || !registerClass())
    {
        return false;
    }
    m_ready = m_window.setPicture(premultipliedBGRA);
    return m_ready;
}

// No class is registered on this desktop: the window stands in for it,
// and its failure is the class's.
bool SplashWindow::registerClass()
{
    m_className = ClassName;
    if (!m_window.create(ToUTF8(m_className), m_width, m_height))
    {
        // An empty name again means that no window was made.
        m_className.clear();
        Logger::Write(LogLevel::Error, u"スプラッシュウィンドウクラスの登録に失敗しました。");
        return false;
    }
    return true;
}

void SplashWindow::show()
{
    m_window.show();
}

void SplashWindow::setAlpha(int32 alpha)
{
    // Without a picture in place, before create succeeds or after destroy, opacity changes are
    // ignored.
    if (!m_ready)
    {
        return;
    }
    m_window.setOpacity(alpha);
    m_window.processEvent();
}

bool SplashWindow::processMessage()
{
    return m_window.processEvent();
}

void SplashWindow::destroy()
{
    m_ready = false;
    m_window.destroy();
    m_className.clear();
}

} // namespace sorv
