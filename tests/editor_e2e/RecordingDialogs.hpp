#pragma once
// The desktop's GTK boxes and dialogs, with a record of what each showed
// and how it was answered, so that a test can tell which question the
// keys it typed answered.

#include "platform/dialogs/DialogBackend.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fumenta::e2e {

struct ShownDialog
{
    enum class Kind
    {
        MessageBox,
        OpenFile,
        SaveFile,
    };
    Kind kind = Kind::MessageBox;
    // The box's caption or the dialog's title.
    std::string title;
    std::string text;
    std::uint32_t style = 0;
    std::vector<sorv::platform::dialogs::FileFilterEntry> filters;
    bool answered = false;
    // The button's id (MessageBoxStyle.hpp) or the chosen path.
    int button = 0;
    std::optional<std::string> path;
};

class RecordingDialogs final : public sorv::platform::dialogs::DialogBackend
{
public:
    // Everything shown so far, the one still open last.
    std::vector<ShownDialog> shown() const;
    // Waits until what was shown meets the condition, tested whenever a box
    // or dialog opens or is answered (frames stand still meanwhile); false
    // when the timeout passes first.
    bool until(const std::function<bool(const std::vector<ShownDialog>&)>& condition,
               std::chrono::seconds timeout = std::chrono::seconds(90)) const;

    bool available() override;
    int messageBox(const sorv::platform::dialogs::MessageBoxRequest& request) override;
    std::optional<std::string> openFile(const sorv::platform::dialogs::FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const sorv::platform::dialogs::FileDialogRequest& request) override;
    std::optional<std::string> chooseFolder(const sorv::platform::dialogs::FolderDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(sorv::platform::dialogs::ColorDialogRequest& request) override;
    std::optional<sorv::platform::dialogs::FontDialogAnswer>
    chooseFont(const sorv::platform::dialogs::FontDialogRequest& request) override;

private:
    std::size_t begin(ShownDialog dialog);
    void end(std::size_t index, int button, std::optional<std::string> path);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ShownDialog> m_shown;
};

} // namespace fumenta::e2e
