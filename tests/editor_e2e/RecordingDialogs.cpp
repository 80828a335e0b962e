/*
 * Passes each request to the GTK dialogs and keeps a record of message boxes and file dialogs
 * around the call. begin() adds an unanswered entry before the dialog opens, and end() fills in
 * the answer once it returns. Both wake until(), so a script on another thread can follow along;
 * one mutex guards the list.
 */
#include "tests/editor_e2e/RecordingDialogs.hpp"

#include "platform/gtk/DesktopDialogs.hpp"

namespace fumenta::e2e {

namespace pd = sorv::platform::dialogs;

std::vector<ShownDialog> RecordingDialogs::shown() const
{
    const std::lock_guard lock(m_mutex);
    return m_shown;
}

bool RecordingDialogs::until(const std::function<bool(const std::vector<ShownDialog>&)>& condition,
                             std::chrono::seconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The condition runs with the mutex held and gets the list itself; calling shown() from inside
    // it would lock the same mutex twice.
    return m_changed.wait_for(lock, timeout, [&] { return condition(m_shown); });
}

namespace {

// Leaves answered, button and path at their defaults for end() to fill in.
ShownDialog Shown(ShownDialog::Kind kind, const std::string& title, const std::string& text = "",
                  std::uint32_t style = 0, const std::vector<pd::FileFilterEntry>& filters = {})
{
    ShownDialog dialog;
    dialog.kind = kind;
    dialog.title = title;
    dialog.text = text;
    dialog.style = style;
    dialog.filters = filters;
    return dialog;
}

} // namespace

std::size_t RecordingDialogs::begin(ShownDialog dialog)
{
    const std::lock_guard lock(m_mutex);
    m_shown.push_back(std::move(dialog));
    m_changed.notify_all();
    // Entries are only ever appended, so this index still names the same one when end() comes.
    return m_shown.size() - 1;
}

void RecordingDialogs::end(std::size_t index, int button, std::optional<std::string> path)
{
    const std::lock_guard lock(m_mutex);
    m_shown[index].answered = true;
    m_shown[index].button = button;
    m_shown[index].path = std::move(path);
    m_changed.notify_all();
}

bool RecordingDialogs::available()
{
    return pd::DesktopDialogs().available();
}

int RecordingDialogs::messageBox(const pd::MessageBoxRequest& request)
{
    const std::size_t index = begin(Shown(ShownDialog::Kind::MessageBox, request.caption, request.text, request.style));
    // No lock is held while the box is open: the script must be able to read the record in order
    // to answer it.
    const int button = pd::DesktopDialogs().messageBox(request);
    end(index, button, std::nullopt);
    return button;
}

std::optional<std::string> RecordingDialogs::openFile(const pd::FileDialogRequest& request)
{
    const std::size_t index = begin(Shown(ShownDialog::Kind::OpenFile, request.title, "", 0, request.filters));
    std::optional<std::string> path = pd::DesktopDialogs().openFile(request);
    // A dialog left without a path is marked answered too, with an empty path; button stays 0 for
    // file dialogs.
    end(index, 0, path);
    return path;
}

std::optional<std::string> RecordingDialogs::saveFile(const pd::FileDialogRequest& request)
{
    const std::size_t index = begin(Shown(ShownDialog::Kind::SaveFile, request.title, "", 0, request.filters));
    std::optional<std::string> path = pd::DesktopDialogs().saveFile(request);
    end(index, 0, path);
    return path;
}

// The editor shows none of these.
std::optional<std::string> RecordingDialogs::chooseFolder(const pd::FolderDialogRequest& request)
{
    // Passed on unrecorded, so shown() and until() do not see it.
    return pd::DesktopDialogs().chooseFolder(request);
}

std::optional<std::uint32_t> RecordingDialogs::chooseColor(pd::ColorDialogRequest& request)
{
    return pd::DesktopDialogs().chooseColor(request);
}

std::optional<pd::FontDialogAnswer> RecordingDialogs::chooseFont(const pd::FontDialogRequest& request)
{
    return pd::DesktopDialogs().chooseFont(request);
}

} // namespace fumenta::e2e
