/*
 * Runs and closes modal GTK dialogs, ties them to an owner window and converts between GTK's file,
 * colour and font values and the requests' own. RunDialog keeps the running dialogs on a stack and
 * publishes the innermost one's start number, which CloseRunningDialogs reads to queue a close in
 * the main context. A chooser is built, filled and run first; its choice must be read before
 * DestroyDialog.
 */
#include "platform/gtk/GtkDialogParts.hpp"

#include "platform/dialogs/FilePatterns.hpp"
#include "platform/gtk/GtkSession.hpp"

#include <gdk/gdkx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sorv::platform::gtk {

using namespace dialogs;

namespace {

// The patterns are the copy AddFilters made, which the filter owns and frees. A file without a
// display name matches nothing.
gboolean MatchesFilter(const GtkFileFilterInfo* info, gpointer patterns)
{
    return info->display_name && MatchesFilePatterns(info->display_name, static_cast<const char*>(patterns));
}

std::uint8_t Channel(double value)
{
    // Clamped first, because 1.2 would give 306 and wrap to 50 in a byte. Rounding brings a
    // channel that RGBAOf divided by 255 back to the same number.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The dialogs in RunDialog, innermost last, each with the number of its
// start; touched in the main context only.
struct RunningDialog
{
    GtkWidget* dialog;
    std::uint64_t start;
};
std::vector<RunningDialog>& RunningDialogs()
{
    static std::vector<RunningDialog> running;
    return running;
}
// The number of the latest start, 0 while none runs; read by any thread.
std::atomic<std::uint64_t> LatestRunningStart{0};
// Never reset, so a number stands for one run only; the first is 1, which leaves 0 free to mean
// none.
std::uint64_t StartsSoFar = 0;

gboolean CloseDialogsStartedBy(gpointer latestStart)
{
    const auto latest = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(latestStart));
    // Innermost first: each response ends one dialog's own loop.
    const std::vector<RunningDialog> running = RunningDialogs();
    // Walks a copy, so a change to the stack during a response cannot upset the loop. With a close
    // asked for at start 2, dialogs 1 and 2 are answered, while a dialog numbered 3 that opened
    // before this callback ran stays.
    for (auto it = running.rbegin(); it != running.rend(); ++it)
    {
        if (it->start <= latest)
        {
            gtk_dialog_response(GTK_DIALOG(it->dialog), GTK_RESPONSE_DELETE_EVENT);
        }
    }
    return G_SOURCE_REMOVE;
}

} // namespace

// Calls nest: a dialog started from another's loop returns first, so the last entry is the one to
// pop. The widget is still alive afterwards, and the caller reads it and destroys it.
int RunDialog(GtkWidget* dialog)
{
    RunningDialogs().push_back({dialog, ++StartsSoFar});
    LatestRunningStart = StartsSoFar;
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    RunningDialogs().pop_back();
    // Back to the outer dialog's number, so that a close still reaches it: with 1 and 2 running,
    // the end of 2 leaves 1 here.
    LatestRunningStart = RunningDialogs().empty() ? 0 : RunningDialogs().back().start;
    return response;
}

void CloseRunningDialogs()
{
    // Read now and not in the callback, since the number marks which dialogs were running at the
    // time of the call.
    const std::uint64_t latest = LatestRunningStart;
    if (latest != 0)
    {
        // Idle sources may be added from any thread; the dialogs are touched
        // in the context that runs them.
        g_idle_add(CloseDialogsStartedBy, reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(latest)));
    }
}

void DestroyDialog(GtkWidget* dialog)
{
    gtk_widget_destroy(dialog);
    // Without this the window could stay visible until GTK's events are next handled.
    ProcessPendingEvents();
}

void SetOwner(GtkWidget* dialog, OwnerWindow owner)
{
    GdkDisplay* display = gtk_widget_get_display(dialog);
    // The owner is an X11 window id, which means nothing on another kind of display; the dialog
    // then stays without an owner.
    if (owner == 0 || !GDK_IS_X11_DISPLAY(display))
    {
        return;
    }
    GdkWindow* ownerWindow = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(owner));
    if (!ownerWindow)
    {
        return;
    }
    // A widget has no GdkWindow before it is realized, and the hint is set on that window.
    gtk_widget_realize(dialog);
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), ownerWindow);
    // The owner's wrapper lives as long as the dialog.
    g_object_set_data_full(G_OBJECT(dialog), "sorv-owner", ownerWindow, g_object_unref);
}

GtkWidget* NewFileChooser(const char* title, OwnerWindow owner, GtkFileChooserAction action, const char* acceptLabel)
{
    GtkWidget* chooser = gtk_file_chooser_dialog_new(title, nullptr, action, "キャンセル(_C)", GTK_RESPONSE_CANCEL,
                                                     acceptLabel, GTK_RESPONSE_ACCEPT, nullptr);
    // Keeps the choice to local files, which have a path for ChosenFile to return.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    // RunSaveChooser asks through ConfirmReplace instead, once the extension is settled.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), FALSE);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    SetOwner(chooser, owner);
    return chooser;
}

void AddFilters(GtkWidget* chooser, const std::vector<FileFilterEntry>& filters)
{
    // The order of adding matters: SelectedFilter's index is used to look up the same entry in the
    // request.
    for (const FileFilterEntry& entry : filters)
    {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, entry.description.c_str());
        // GTK's own patterns tell case apart; ours do not.
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesFilter,
                                   g_strdup(entry.patterns.c_str()), g_free);
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    }
}

void SetInitialFolder(GtkWidget* chooser, const std::string& folder)
{
    if (folder.empty())
    {
        return;
    }
    // GTK wants a full path; a relative folder is resolved against the current directory.
    gchar* absolute = g_canonicalize_filename(folder.c_str(), nullptr);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), absolute);
    g_free(absolute);
}

std::optional<std::string> ChosenFile(GtkWidget* chooser)
{
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (!name)
    {
        return std::nullopt;
    }
    std::string path = name;
    g_free(name);
    return path;
}

std::size_t SelectedFilter(GtkWidget* chooser)
{
    GtkFileFilter* selected = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
    const gint index = selected ? g_slist_index(filters, selected) : -1;
    // Only the list belongs to the caller, the filters stay the chooser's. With no selection the
    // answer is 0, even if there are no filters, so callers check the index against their own
    // count.
    g_slist_free(filters);
    return index < 0 ? 0 : static_cast<std::size_t>(index);
}

bool ConfirmReplace(GtkWidget* chooser, const std::string& path)
{
    gchar* name = g_path_get_basename(path.c_str());
    GtkWidget* question = gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                                 GTK_BUTTONS_NONE, "%s は既に存在します。\n上書きしますか?", name);
    g_free(name);
    gtk_window_set_title(GTK_WINDOW(question), "名前を付けて保存の確認");
    gtk_dialog_add_button(GTK_DIALOG(question), "はい(_Y)", GTK_RESPONSE_YES);
    GtkWidget* no = gtk_dialog_add_button(GTK_DIALOG(question), "いいえ(_N)", GTK_RESPONSE_NO);
    // Return keeps the existing file, and any response but Yes, closing included, counts as No.
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_NO);
    gtk_widget_grab_focus(no);
    const bool replace = RunDialog(question) == GTK_RESPONSE_YES;
    DestroyDialog(question);
    return replace;
}

GdkRGBA RGBAOf(std::uint32_t colorValue)
{
    // Red sits in the lowest byte: 0x336699 has red 0x99, green 0x66 and blue 0x33. Bits above the
    // lowest 24 are ignored.
    return {(colorValue & 0xFF) / 255.0, ((colorValue >> 8) & 0xFF) / 255.0, ((colorValue >> 16) & 0xFF) / 255.0, 1.0};
}

std::uint32_t ColorValueOf(const GdkRGBA& rgba)
{
    return std::uint32_t(Channel(rgba.red)) | std::uint32_t(Channel(rgba.green)) << 8 |
           std::uint32_t(Channel(rgba.blue)) << 16;
}

void RememberCustomColor(CustomColors& colors, std::uint32_t colorValue)
{
    if (std::find(colors.begin(), colors.end(), colorValue) != colors.end())
    {
        return;
    }
    // Shifts by one from the back, because the ranges overlap: A, B, C with D confirmed becomes D,
    // A, B.
    std::copy_backward(colors.begin(), colors.end() - 1, colors.end());
    colors.front() = colorValue;
}

FontDialogAnswer FontAnswerOf(const PangoFontDescription* font)
{
    FontDialogAnswer answer;
    if (const char* family = pango_font_description_get_family(font))
    {
        answer.face = family;
    }
    // Pango counts sizes in units of 1/PANGO_SCALE. An absolute size of 16 pixels becomes 12
    // points below, stored as 120 tenths.
    double points = double(pango_font_description_get_size(font)) / PANGO_SCALE;
    if (pango_font_description_get_size_is_absolute(font))
    {
        // Pixels at the 96 dots per inch the sizes were written for.
        points = points * 72.0 / 96.0;
    }
    answer.pointSizeTenths = static_cast<std::int32_t>(std::lround(points * 10.0));
    answer.weight = static_cast<std::int32_t>(pango_font_description_get_weight(font));
    // Oblique counts as italic too.
    answer.italic = pango_font_description_get_style(font) != PANGO_STYLE_NORMAL;
    return answer;
}

} // namespace sorv::platform::gtk
