/*
 * Turns an engine-level message box request into the platform's style bits and its answer back
 * into an engine result. Show adds the window title and goes through ShowWithCaption, which
 * encodes the request with StyleOf, hands it to the message box component and decodes the returned
 * id with ResultOf. No state is kept here.
 */
#include "engine/window/MessageBox.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/Window.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"

#include <algorithm>

namespace sorv::MessageBox {

namespace pd = platform::dialogs;

uint32 StyleOf(MessageBoxButtons buttons, int32 defaultButton)
{
    uint32 buttonStyle = pd::MessageBoxStyle::OK;
    switch (buttons)
    {
    case MessageBoxButtons::OkCancel:
        buttonStyle = pd::MessageBoxStyle::OKCancel;
        break;
    case MessageBoxButtons::YesNo:
        buttonStyle = pd::MessageBoxStyle::YesNo;
        break;
    case MessageBoxButtons::YesNoCancel:
        buttonStyle = pd::MessageBoxStyle::YesNoCancel;
        break;
    case MessageBoxButtons::RetryCancel:
        buttonStyle = pd::MessageBoxStyle::RetryCancel;
        break;
    case MessageBoxButtons::CancelTryContinue:
        buttonStyle = pd::MessageBoxStyle::CancelTryContinue;
        break;
    default:
        break;
    }
    // Clamped before the cast, since a negative index would become a huge unsigned value and spill
    // over the other style bits. For example -1 gives 0 and 7 gives 3.
    const uint32 index = static_cast<uint32>(std::clamp(defaultButton, 0, 3));
    return (index << pd::MessageBoxStyle::DefaultButtonShift) | buttonStyle | pd::MessageBoxStyle::SystemModal;
}

MessageBoxResult ResultOf(int32 buttonId)
{
    switch (buttonId)
    {
    case pd::MessageBoxId::OK:
        return MessageBoxResult::OK;
    case pd::MessageBoxId::Yes:
        return MessageBoxResult::Yes;
    case pd::MessageBoxId::No:
        return MessageBoxResult::No;
    case pd::MessageBoxId::Continue:
        return MessageBoxResult::Continue;
    case pd::MessageBoxId::Retry:
    case pd::MessageBoxId::TryAgain:
        return MessageBoxResult::Retry;
    // The platform's Cancel id has no case of its own and lands here with any unlisted id.
    default:
        return MessageBoxResult::Cancel;
    }
}

MessageBoxResult ShowWithCaption(const String& caption, const String& text, MessageBoxButtons buttons,
                                 int32 defaultButton)
{
    ISorvantMessageBox* box = SorvantEngine::GetMessageBox();
    if (!box)
    {
        // Callers cannot tell a missing component from a user who cancelled, so Cancel should stay
        // the harmless answer.
        return MessageBoxResult::Cancel;
    }
    return ResultOf(box->show(caption, text, StyleOf(buttons, defaultButton)));
}

MessageBoxResult Show(const String& text, MessageBoxButtons buttons, int32 defaultButton)
{
    return ShowWithCaption(Window::GetTitle(), text, buttons, defaultButton);
}

} // namespace sorv::MessageBox
