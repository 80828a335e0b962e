#include "platform/dialogs/MessageBox.hpp"

#include <gtk/gtk.h>

#include <mutex>
#include <utility>
#include <vector>

namespace sorv::platform::dialogs {

namespace {

std::mutex g_scriptMutex;
ScriptedMessageBox g_script;

// GTK is opened once, on first use; gtk_init would otherwise set the
// process locale from the environment and break "C" number formatting.
bool OpenDisplay()
{
    static const bool opened = [] {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) == TRUE;
    }();
    return opened;
}

struct Button
{
    const char* label;
    int id;
};

std::vector<Button> ButtonsOf(std::uint32_t style)
{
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

// Closing the box by its frame answers Cancel where the box has one, else
// its last button (OK alone, or No).
int ClosedAnswer(const std::vector<Button>& buttons)
{
    for (const Button& button : buttons)
    {
        if (button.id == MessageBoxId::Cancel)
        {
            return MessageBoxId::Cancel;
        }
    }
    return buttons.back().id;
}

} // namespace

int ShowMessageBox(const MessageBoxRequest& request)
{
    ScriptedMessageBox script;
    {
        std::lock_guard lock(g_scriptMutex);
        script = g_script;
    }
    if (script)
    {
        return script(request);
    }
    if (!OpenDisplay())
    {
        return MessageBoxId::Failed;
    }
    const std::vector<Button> buttons = ButtonsOf(request.style);
    // The text goes in as an argument: it is never a format.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s",
                                               request.text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    for (const Button& button : buttons)
    {
        gtk_dialog_add_button(GTK_DIALOG(dialog), button.label, button.id);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.front().id);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending())
    {
        gtk_main_iteration();
    }
    return response > 0 ? response : ClosedAnswer(buttons);
}

void SetScriptedMessageBox(ScriptedMessageBox script)
{
    std::lock_guard lock(g_scriptMutex);
    g_script = std::move(script);
}

} // namespace sorv::platform::dialogs
