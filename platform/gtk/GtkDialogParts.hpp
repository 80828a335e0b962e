#pragma once
// The pieces the GTK dialogs are made of. UI thread, GTK open.

#include "platform/dialogs/DialogRequests.hpp"

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace sorv::platform::gtk {

// Runs the dialog's modal loop; its response.
int RunDialog(GtkWidget* dialog);
// Any thread: the dialogs running now end as if their window were closed
// (GTK_RESPONSE_DELETE_EVENT), in the session's main context; a dialog that
// starts later is not touched.
void CloseRunningDialogs();
// Destroys the dialog and lets GTK take it off the screen.
void DestroyDialog(GtkWidget* dialog);
// Keeps the dialog above the owner window (nothing for 0).
void SetOwner(GtkWidget* dialog, dialogs::OwnerWindow owner);

GtkWidget* NewFileChooser(const char* title, dialogs::OwnerWindow owner, GtkFileChooserAction action,
                          const char* acceptLabel);
void AddFilters(GtkWidget* chooser, const std::vector<dialogs::FileFilterEntry>& filters);
void SetInitialFolder(GtkWidget* chooser, const std::string& folder);
std::optional<std::string> ChosenFile(GtkWidget* chooser);
// The index of the selected filter among those added.
std::size_t SelectedFilter(GtkWidget* chooser);
// Asks whether the existing file may be replaced.
bool ConfirmReplace(GtkWidget* chooser, const std::string& path);

GdkRGBA RGBAOf(std::uint32_t colorValue);
std::uint32_t ColorValueOf(const GdkRGBA& rgba);
// The confirmed colour goes first among the custom colours unless it is
// one already; the last one gives way.
void RememberCustomColor(dialogs::CustomColors& colors, std::uint32_t colorValue);

dialogs::FontDialogAnswer FontAnswerOf(const PangoFontDescription* font);

} // namespace sorv::platform::gtk
