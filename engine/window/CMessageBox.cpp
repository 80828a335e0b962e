/*
 * show() may be called on any thread: it hands the notifier a step that stores the arguments, and
 * the UI thread then runs showOnUIThread(), which reads them back from the members.
 */
#include "engine/window/CMessageBox.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"

namespace sorv {

namespace pd = platform::dialogs;

CMessageBox::CMessageBox(pd::DialogBackend& dialogs) : m_dialogs(dialogs)
{
}

int32 CMessageBox::showOnUIThread()
{
    const int32 answer = m_dialogs.available() ? m_dialogs.messageBox({ToUTF8(m_caption), ToUTF8(m_text), m_style})
                                               : pd::MessageBoxId::Failed;
    if (answer == pd::MessageBoxId::Failed)
    {
        Logger::Write(LogLevel::Warning, FormatWith(u"メッセージボックスを表示できません: {}", m_text));
    }
    return answer;
}

int32 CMessageBox::show(const String& caption, const String& text, uint32 style)
{
    const auto store = [&]
    {
        m_caption = caption;
        m_text = text;
        m_style = style;
    };
    ISorvantNotifier* notifier = SorvantEngine::GetNotifier();
    if (!notifier)
    {
        store();
        return showOnUIThread();
    }
    // The store step runs once this requester has its turn, so waiting callers don't overwrite
    // each other's text. An empty answer means the notifier stopped first, and is reported as
    // Failed.
    const Optional<int32> answer = notifier->send(UIRequestKind::MessageBox, store, {});
    return answer.hasValue() ? answer.value() : pd::MessageBoxId::Failed;
}

} // namespace sorv
