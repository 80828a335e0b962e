#pragma once
// Modal message boxes and dialogs: GTK on the desktop (DesktopDialogs.hpp),
// scripted answers in tests (ScriptedDialogs.hpp). UI thread only, but for
// closeOpen.

#include "platform/dialogs/DialogRequests.hpp"

#include <optional>

namespace sorv::platform::dialogs {

class DialogBackend
{
public:
    virtual ~DialogBackend() = default;

    // False when nothing can be shown (no display); every request then
    // fails at once.
    virtual bool available() = 0;
    // The id of the button pressed (MessageBoxStyle.hpp); Failed when the
    // box cannot be shown.
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // An existing file; empty when cancelled.
    [[nodiscard]] virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    // A file that need not exist; a name typed without an extension gets
    // the selected filter's, and an existing file is replaced only when the
    // user agrees. Empty when cancelled.
    [[nodiscard]] virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseFolder(const FolderDialogRequest& request) = 0;
    // The chosen colour; the request's custom colours keep the dialog's
    // changes, confirmed or not.
    virtual std::optional<std::uint32_t> chooseColor(ColorDialogRequest& request) = 0;
    virtual std::optional<FontDialogAnswer> chooseFont(const FontDialogRequest& request) = 0;
    // Any thread: the box or dialog open now, if any, closes as cancelled
    // (a box answers as its close button would); one opened later is not
    // touched. A backend whose requests return at once has nothing open.
    virtual void closeOpen() {}
};

} // namespace sorv::platform::dialogs
