#pragma once
// Scaffolding. The engine's own message boxes (start failure, asset churn)
// shown on the UI thread through the mailbox. The full component, with the
// public MessageBox functions, comes with the message boxes of the window
// subsystem.

#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "platform/dialogs/MessageBox.hpp"

#include <chrono>
#include <thread>

namespace sorv {

class CMessageBox : public ISorvantMessageBox
{
public:
    int32 showOnUIThread() override
    {
        const int32 answer = platform::dialogs::ShowMessageBox({ToUTF8(m_caption), ToUTF8(m_text), m_style});
        if (answer == platform::dialogs::MessageBoxId::Failed)
        {
            Logger::Write(LogLevel::Warning, FormatWith(u"メッセージボックスを表示できません: {}", m_text));
        }
        return answer;
    }

    int32 show(const String& caption, const String& text, uint32 style) override
    {
        m_caption = caption;
        m_text = text;
        m_style = style;
        if (SorvantEngine::IsUIThread())
        {
            return showOnUIThread();
        }
        ISorvantNotifier* notifier = SorvantEngine::GetNotifier();
        if (!notifier)
        {
            return platform::dialogs::MessageBoxId::Failed;
        }
        constexpr int32 MessageBoxRequest = 1;
        notifier->request(MessageBoxRequest);
        Optional<int32> answer = notifier->poll();
        while (!answer.hasValue())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            answer = notifier->poll();
        }
        return answer.value();
    }

private:
    String m_caption;
    String m_text;
    uint32 m_style = 0;
};

} // namespace sorv
