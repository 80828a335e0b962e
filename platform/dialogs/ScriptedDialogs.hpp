#pragma once
// Dialogs without a display, for tests and headless runs: each request takes
// the next scripted answer and is recorded with what it would have shown.
// A request whose answer is not next in the queue is cancelled (a box is
// closed by its frame), and the answer waits for its own kind. A request
// may also be kept open until closeOpen closes it, as a user who does not
// answer would leave it.

#include "platform/dialogs/DialogBackend.hpp"
#include "platform/dialogs/MessageBoxLayout.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace sorv::platform::dialogs {

enum class DialogKind
{
    MessageBox,
    OpenFile,
    SaveFile,
    Folder,
    Color,
    Font,
};

// One request as the user would have seen it.
struct ShownDialog
{
    DialogKind kind = DialogKind::MessageBox;
    // The box's caption or the dialog's title.
    std::string title;
    // Message boxes: the text, the style, the buttons and the default one.
    std::string text;
    std::uint32_t style = 0;
    std::vector<MessageBoxButton> buttons;
    std::size_t defaultButton = 0;
    // File and folder dialogs.
    std::vector<FileFilterEntry> filters;
    std::string initialFolder;
    OwnerWindow owner = 0;
    // The colour dialog's custom colours as it started.
    CustomColors customColors{};
    // The font dialog's starting font.
    std::string face;
    std::int32_t pixelHeight = 0;
};

class ScriptedDialogs final : public DialogBackend
{
public:
    // Answers, any thread.
    void pressButton(int id);
    void closeBox();
    // Open, save and folder dialogs. A save dialog treats the path as typed
    // with the filter of that index selected, as the desktop's does.
    void choosePath(std::string path, std::size_t filterIndex = 0);
    // The colour dialog; the user may also have changed the custom colours.
    void chooseColor(std::uint32_t colorValue, std::optional<CustomColors> customColors = std::nullopt);
    void chooseFont(FontDialogAnswer font);
    // The next request, of whatever kind, stays open until closeOpen.
    void keepOpen();
    // Without a display every request fails at once and nothing is recorded.
    void setAvailable(bool available);

    std::vector<ShownDialog> shown() const;
    // Waits until this many requests have been shown in all.
    void waitUntilShown(std::size_t count) const;
    std::size_t unansweredCount() const;

    bool available() override;
    int messageBox(const MessageBoxRequest& request) override;
    [[nodiscard]] std::optional<std::string> openFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseFolder(const FolderDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(ColorDialogRequest& request) override;
    std::optional<FontDialogAnswer> chooseFont(const FontDialogRequest& request) override;
    void closeOpen() override;

private:
    enum class AnswerKind
    {
        Button,
        Close,
        Path,
        Color,
        Font,
        KeepOpen,
    };
    struct Answer
    {
        AnswerKind kind = AnswerKind::Close;
        int button = 0;
        std::string path;
        std::size_t filterIndex = 0;
        std::uint32_t color = 0;
        std::optional<CustomColors> customColors;
        FontDialogAnswer font;
    };

    // Records the request and takes the next answer when it is of one of
    // the kinds.
    std::optional<Answer> take(ShownDialog shown, AnswerKind kind, AnswerKind other);
    std::optional<std::string> takePath(DialogKind kind, const FileDialogRequest& request);
    void queue(Answer answer);

    mutable std::mutex m_mutex;
    // Signalled when a request is shown and when the open one is closed.
    mutable std::condition_variable m_changed;
    std::deque<Answer> m_answers;
    std::vector<ShownDialog> m_shown;
    bool m_available = true;
    bool m_keptOpen = false;
};

} // namespace sorv::platform::dialogs
