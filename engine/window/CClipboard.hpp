#pragma once
// The clipboard on the platform's clipboard layer: the desktop's, or a
// fake one in tests. Every operation runs on the UI thread through the
// UI-request mailbox.

#include "engine/window/ISorvantClipboard.hpp"
#include "platform/window/ClipboardBackend.hpp"

#include <memory>

namespace sorv {

namespace platform::window {
class NativeWindow;
}

class CClipboard : public ISorvantClipboard
{
public:
    explicit CClipboard(std::unique_ptr<platform::window::ClipboardBackend> backend);
    ~CClipboard() override;

    [[nodiscard]] bool init() override;
    ClipboardContent getContentType() override;
    String getText() override;
    Image getImage() override;
    Array<FilePath> getFilePaths() override;
    void setText(const String& text) override;
    void setImage(const Image& image) override;
    void clear() override;
    bool hasChanged() override;

private:
    std::unique_ptr<platform::window::ClipboardBackend> m_backend;
    platform::window::NativeWindow* m_window = nullptr;
    // The window's turn hook that lets the clipboard serve other programs.
    int m_turnHook = 0;
    Array<FilePath> m_filePaths;
    uint32 m_sequenceNumber = 0;
};

} // namespace sorv
