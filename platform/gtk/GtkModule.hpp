#pragma once
// What the GTK module (libsorv_gtk.so) offers: the desktop's dialogs and the
// clipboard's images and file lists, on the process's one GTK session. Only
// the module includes GTK; the rest of the process reaches it through this
// table (GtkModuleLink.hpp), so that GTK is mapped only once a dialog or the
// clipboard needs it. UI thread only, as GTK is.

#include "platform/dialogs/DialogBackend.hpp"
#include "platform/window/ClipboardBackend.hpp"

#include <memory>

namespace sorv::platform::gtk {

// The clipboard as GTK sees it: what any program offers, read and written
// through the session.
class SessionClipboard
{
public:
    virtual ~SessionClipboard() = default;

    virtual bool hasText() = 0;
    virtual bool hasImage() = 0;
    virtual bool hasFileList() = 0;
    virtual std::string text() = 0;
    virtual window::ClipboardImage image(std::int32_t maxSide) = 0;
    virtual std::vector<std::string> fileList() = 0;
    virtual void setImage(const window::ClipboardImage& image) = 0;
    // Leaves the clipboard without an owner.
    virtual void clear() = 0;
};

// Called every few milliseconds while GTK waits for another program's
// answer, so that the caller keeps answering what it offers itself.
using WhileWaiting = void (*)();

struct ModuleTable
{
    // The session's dialogs; each request opens the session first.
    dialogs::DialogBackend& (*dialogs)();
    // The session's clipboard, the session opened; null without a display.
    std::unique_ptr<SessionClipboard> (*openClipboard)(WhileWaiting whileWaiting);
    // Handles what the session has waiting, without blocking; nothing
    // before the session is open.
    void (*processPendingEvents)();
};

} // namespace sorv::platform::gtk
