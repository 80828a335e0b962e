/*
 * Answers requests for message boxes and for file, folder, colour and font choices with modal GTK
 * dialogs. Each request opens the session, builds its dialog, blocks in RunDialog, reads the
 * answer from the widget and only then destroys it. A chooser that is cancelled, or that has no
 * display, gives an empty optional; a message box always gives a number. The shared steps come
 * from GtkDialogParts.
 */
#include "platform/gtk/GtkDialogs.hpp"

#include "platform/dialogs/FilePatterns.hpp"
#include "platform/dialogs/MessageBoxLayout.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/gtk/GtkDialogParts.hpp"
#include "platform/gtk/GtkSession.hpp"

#include <gtk/gtk.h>

#include <algorithm>

namespace sorv::platform::gtk {

using namespace dialogs;

namespace {

GtkMessageType MessageTypeOf(std::uint32_t style)
{
    switch (style & MessageBoxStyle::IconMask)
    {
    case MessageBoxStyle::IconError:
        return GTK_MESSAGE_ERROR;
    case MessageBoxStyle::IconQuestion:
        return GTK_MESSAGE_QUESTION;
    case MessageBoxStyle::IconWarning:
        return GTK_MESSAGE_WARNING;
    case MessageBoxStyle::IconInformation:
        return GTK_MESSAGE_INFO;
    // A style with none of these icons is valid and gets the type that stands for no particular
    // kind.
    default:
        return GTK_MESSAGE_OTHER;
    }
}

// Keeps the chosen name's extension in step with the selected filter and
// asks before an existing file is replaced; GTK's own question would be in
// the language of no locale.
std::optional<std::string> RunSaveChooser(GtkWidget* chooser, const FileDialogRequest& request)
{
    // The same chooser runs again after a refused replacement, so the user goes on from the folder
    // and name already there. Any response but accept ends the loop without a path.
    while (RunDialog(chooser) == GTK_RESPONSE_ACCEPT)
    {
        const std::optional<std::string> chosen = ChosenFile(chooser);
        if (!chosen)
        {
            return std::nullopt;
        }
        // SelectedFilter gives 0 even when the request has no filters, so the size check below
        // keeps the lookup in range.
        const std::size_t filter = SelectedFilter(chooser);
        const std::string path =
            filter < request.filters.size() ? WithPatternExtension(*chosen, request.filters[filter].patterns) : *chosen;
        // Tests the path with its final extension, which may name another file than the one picked
        // in the chooser.
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS) || ConfirmReplace(chooser, path))
        {
            return path;
        }
    }
    return std::nullopt;
}

// Holds no state: the running dialogs are tracked by RunDialog, and the session by Open.
class SessionDialogs final : public DialogBackend
{
public:
    // Asking opens the session as well. Open tries only once, so later calls repeat the first
    // result.
    bool available() override { return Open(); }

    int messageBox(const MessageBoxRequest& request) override
    {
        if (!Open())
        {
            return MessageBoxId::Failed;
        }
        const std::vector<MessageBoxButton> buttons = ButtonsOf(request.style);
        // The text goes in as an argument: it is never a format.
        GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeOf(request.style),
                                                GTK_BUTTONS_NONE, "%s", request.text.c_str());
        gtk_window_set_title(GTK_WINDOW(box), request.caption.c_str());
        if ((request.style & MessageBoxStyle::SystemModal) != 0)
        {
            gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
        }
        GtkWidget* defaultButton = nullptr;
        // The index is used on the buttons unchecked, so it must lie within them and there must be
        // at least one.
        const std::size_t defaultIndex = DefaultButtonOf(request.style, buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(box), buttons[i].label.c_str(), buttons[i].id);
            defaultButton = i == defaultIndex ? button : defaultButton;
        }
        gtk_dialog_set_default_response(GTK_DIALOG(box), buttons[defaultIndex].id);
        // The first button would take the focus, and Return would press it.
        gtk_widget_grab_focus(defaultButton);
        const int response = RunDialog(box);
        DestroyDialog(box);
        // The buttons answer with their own ids, which must be positive to pass here. GTK's
        // responses, such as the one for a closed window, are negative and become the answer
        // ClosedAnswerOf picks for these buttons.
        return response > 0 ? response : ClosedAnswerOf(buttons);
    }

    std::optional<std::string> openFile(const FileDialogRequest& request) override
    {
        return runFileChooser(request, GTK_FILE_CHOOSER_ACTION_OPEN, "開く", "開く(_O)");
    }

    std::optional<std::string> saveFile(const FileDialogRequest& request) override
    {
        return runFileChooser(request, GTK_FILE_CHOOSER_ACTION_SAVE, "名前を付けて保存", "保存(_S)");
    }

    std::optional<std::string> chooseFolder(const FolderDialogRequest& request) override
    {
        if (!Open())
        {
            return std::nullopt;
        }
        // Owner 0 makes SetOwner do nothing, so this dialog is not tied to a window.
        GtkWidget* chooser = NewFileChooser("フォルダーの選択", 0, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "選択(_S)");
        SetInitialFolder(chooser, request.initialFolder);
        std::optional<std::string> folder;
        if (RunDialog(chooser) == GTK_RESPONSE_ACCEPT)
        {
            folder = ChosenFile(chooser);
        }
        DestroyDialog(chooser);
        return folder;
    }

    // The request is also an output: its custom colours change when a colour is confirmed, and
    // stay as they were on cancel.
    std::optional<std::uint32_t> chooseColor(ColorDialogRequest& request) override
    {
        if (!Open())
        {
            return std::nullopt;
        }
        GtkWidget* chooser = gtk_color_chooser_dialog_new("色の設定", nullptr);
        SetOwner(chooser, request.owner);
        // A colour value carries three channels, so a chosen transparency would be lost.
        gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
        std::array<GdkRGBA, CustomColorCount> palette;
        std::transform(request.customColors.begin(), request.customColors.end(), palette.begin(), RGBAOf);
        // The first palette added replaces GTK's default colours, so the custom ones are shown in
        // their place, eight to a row.
        gtk_color_chooser_add_palette(GTK_COLOR_CHOOSER(chooser), GTK_ORIENTATION_HORIZONTAL, 8,
                                      static_cast<gint>(palette.size()), palette.data());
        std::optional<std::uint32_t> color;
        // GTK's colour and font choosers confirm with OK, unlike the file choosers, whose accept
        // button NewFileChooser sets up.
        if (RunDialog(chooser) == GTK_RESPONSE_OK)
        {
            GdkRGBA chosen;
            gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &chosen);
            color = ColorValueOf(chosen);
            RememberCustomColor(request.customColors, *color);
        }
        DestroyDialog(chooser);
        return color;
    }

    std::optional<FontDialogAnswer> chooseFont(const FontDialogRequest& request) override
    {
        if (!Open())
        {
            return std::nullopt;
        }
        GtkWidget* chooser = gtk_font_chooser_dialog_new("フォント", nullptr);
        SetOwner(chooser, request.owner);
        PangoFontDescription* start = pango_font_description_new();
        pango_font_description_set_family(start, request.face.c_str());
        // The height is in pixels, hence an absolute size. A height of 20 that comes back absolute
        // is answered by FontAnswerOf as 15 points, or 150 tenths.
        pango_font_description_set_absolute_size(start, double(request.pixelHeight) * PANGO_SCALE);
        gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(chooser), start);
        pango_font_description_free(start);
        std::optional<FontDialogAnswer> answer;
        if (RunDialog(chooser) == GTK_RESPONSE_OK)
        {
            // Null when no font is selected, which leaves the answer empty even after OK.
            // Otherwise the description is the caller's to free.
            if (PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(chooser)))
            {
                answer = FontAnswerOf(chosen);
                pango_font_description_free(chosen);
            }
        }
        DestroyDialog(chooser);
        return answer;
    }

private:
    static std::optional<std::string> runFileChooser(const FileDialogRequest& request, GtkFileChooserAction action,
                                                     const char* defaultTitle, const char* acceptLabel)
    {
        if (!Open())
        {
            return std::nullopt;
        }
        const char* title = request.title.empty() ? defaultTitle : request.title.c_str();
        GtkWidget* chooser = NewFileChooser(title, request.owner, action, acceptLabel);
        AddFilters(chooser, request.filters);
        SetInitialFolder(chooser, request.initialFolder);
        std::optional<std::string> path;
        if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
        {
            // Runs the dialog itself, possibly several times, so the other branch must not run it
            // for a save.
            path = RunSaveChooser(chooser, request);
        }
        else if (RunDialog(chooser) == GTK_RESPONSE_ACCEPT)
        {
            path = ChosenFile(chooser);
        }
        // The one exit for every outcome, after the path has been read from the chooser.
        DestroyDialog(chooser);
        return path;
    }

    // Returns before the dialogs have ended: the close is only queued, and each waiting request
    // then answers as if its window were closed.
    void closeOpen() override { CloseRunningDialogs(); }
};

} // namespace

DialogBackend& GtkDialogs()
{
    // Made on the first call; GTK itself is not opened until a request or available() asks for it.
    static SessionDialogs dialogs;
    return dialogs;
}

} // namespace sorv::platform::gtk
