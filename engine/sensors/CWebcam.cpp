#include "engine/sensors/CWebcam.hpp"

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/window/Window.hpp"

#include <limits>

namespace sorv {

CWebcam::CWebcam(WebcamMarkerInputs marker) : m_marker(std::move(marker))
{
}

void CWebcam::ask()
{
    if (!m_prompt.isEmpty() || (m_decision.hasValue() && m_decision.value()))
    {
        return;
    }
    const Optional<FilePath> marker = WebcamMarkerPath(m_marker);
    if (marker.hasValue() && FileSystem::Exists(marker.value()))
    {
        m_decision = true;
        return;
    }
    m_prompt = GUI(GUIAppearance());
    m_prompt.setTitle(u"カメラの使用");
    const WidgetAppearance widget;
    m_prompt.addAndBreakRow(GUIText::make(u"アプリケーションがカメラを\n使うことを許可しますか?", widget));
    m_prompt.add(u"allow", GUIButton::make(u"はい", widget));
    m_prompt.add(u"deny", GUIButton::make(u"いいえ", widget));
    m_prompt.setCenter(Window::Center());
    // Updated and drawn after every other GUI window, so on top of them.
    m_prompt.appearance().orderKey = std::numeric_limits<int32>::max();
}

void CWebcam::update()
{
    if (m_prompt.isEmpty())
    {
        return;
    }
    if (m_prompt.getButton(u"allow").wasClicked())
    {
        m_decision = true;
        const Optional<FilePath> marker = WebcamMarkerPath(m_marker);
        if (marker.hasValue())
        {
            // Empty: only its name says anything. Not written, the answer
            // still holds for this run, and the next run asks again.
            BinaryWriter writer(marker.value(), OpenMode::Trunc);
            static_cast<void>(writer.close());
        }
        m_prompt.release();
    }
    else if (m_prompt.getButton(u"deny").wasClicked())
    {
        // Not remembered: the next run asks again.
        m_decision = false;
        m_prompt.release();
    }
}

} // namespace sorv
