#pragma once
// The dialogs on the platform's dialogs: the desktop's, or scripted ones in
// tests. The requesting thread stores the arguments and reads the results;
// the UI thread runs the dialog in between (CNotifier).

#include "engine/window/ISorvantDialog.hpp"
#include "platform/dialogs/DialogBackend.hpp"

namespace sorv {

namespace platform::window {
class NativeWindow;
}

class CDialog : public ISorvantDialog
{
public:
    explicit CDialog(platform::dialogs::DialogBackend& dialogs);

    [[nodiscard]] bool init() override;
    void runOpenDialog() override;
    Optional<FilePath> getOpenPath(const String& title, const String& filter, const String& initialFolder) override;
    void runSaveDialog() override;
    Optional<FilePath> getSavePath(const String& title, const String& filter, const String& initialFolder) override;
    void runColorDialog() override;
    Optional<Color> getColor() override;
    void runFolderDialog() override;
    Optional<FilePath> getFolder(const FilePath& initialFolder) override;
    void runFontDialog() override;
    Optional<FontChoice> getFont() override;
    void closeOpen() override { m_dialogs.closeOpen(); }

private:
    // False, with one log line, when no dialog can be shown.
    bool canShow(StringView dialog);
    platform::dialogs::FileDialogRequest fileRequest(const String& title, const String& filter) const;
    platform::dialogs::OwnerWindow owner() const;
    // Posts the request and waits; takeResult copies the result field.
    void await(int32 kind, const std::function<void()>& storeArguments, const std::function<void()>& takeResult);

    platform::dialogs::DialogBackend& m_dialogs;
    platform::window::NativeWindow* m_window = nullptr;
    Optional<FilePath> m_openResult;
    Optional<FilePath> m_saveResult;
    String m_openTitle;
    String m_openFilter;
    String m_saveTitle;
    String m_saveFilter;
    String m_initialDirectory;
    Optional<Color> m_colorResult;
    Optional<FilePath> m_folderResult;
    Optional<FontChoice> m_fontResult;
    // Carried from one colour dialog to the next. The dialog starts from
    // no colour of ours: the initial colour went to the platform without
    // the flag that would make it count.
    platform::dialogs::CustomColors m_customColors;
};

} // namespace sorv
