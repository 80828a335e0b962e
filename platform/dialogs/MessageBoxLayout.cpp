/*
 * Derives a message box's buttons, default button and closing answer from its style number,
 * without state. The size of ButtonsOf's list bounds DefaultButtonOf, and the list itself decides
 * ClosedAnswerOf.
 */
#include "platform/dialogs/MessageBoxLayout.hpp"

#include "platform/dialogs/MessageBoxStyle.hpp"

namespace sorv::platform::dialogs {

std::vector<MessageBoxButton> ButtonsOf(std::uint32_t style)
{
    // The mask drops the icon and default bits: 0x124 gives 4, Yes and No.
    switch (style & MessageBoxStyle::ButtonMask)
    {
    case MessageBoxStyle::OKCancel:
        return {{"OK", MessageBoxId::OK}, {"キャンセル", MessageBoxId::Cancel}};
    case MessageBoxStyle::YesNoCancel:
        return {{"はい", MessageBoxId::Yes}, {"いいえ", MessageBoxId::No}, {"キャンセル", MessageBoxId::Cancel}};
    case MessageBoxStyle::YesNo:
        return {{"はい", MessageBoxId::Yes}, {"いいえ", MessageBoxId::No}};
    case MessageBoxStyle::RetryCancel:
        return {{"再試行", MessageBoxId::Retry}, {"キャンセル", MessageBoxId::Cancel}};
    case MessageBoxStyle::CancelTryContinue:
        return {{"キャンセル", MessageBoxId::Cancel},
                {"やり直し", MessageBoxId::TryAgain},
                {"続行", MessageBoxId::Continue}};
    default:
        return {{"OK", MessageBoxId::OK}};
    }
}

std::size_t DefaultButtonOf(std::uint32_t style, std::size_t buttonCount)
{
    // 0x124 gives index 1, the second button; 0x304 gives 3, which a box of two turns into 0.
    const std::size_t index = (style & MessageBoxStyle::DefaultButtonMask) >> MessageBoxStyle::DefaultButtonShift;
    return index < buttonCount ? index : 0;
}

int ClosedAnswerOf(const std::vector<MessageBoxButton>& buttons)
{
    for (const MessageBoxButton& button : buttons)
    {
        if (button.id == MessageBoxId::Cancel)
        {
            return MessageBoxId::Cancel;
        }
    }
    if (buttons.size() == 1 && buttons.front().id == MessageBoxId::OK)
    {
        return MessageBoxId::OK;
    }
    // No button made here has this id, so closing a Yes/No box can be told from pressing No.
    return MessageBoxId::Close;
}

} // namespace sorv::platform::dialogs
