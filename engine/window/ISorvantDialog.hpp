#pragma once
// The dialog component: open, save, colour, folder and font dialogs run on
// the UI thread for the requesting thread. The get operations run on the
// requesting thread and wait; the run operations are executed by the UI
// thread's mailbox only.

#include "engine/core/Color.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/window/FontChoice.hpp"

namespace sorv {

class ISorvantDialog : public ISorvantComponent
{
public:
    // Keeps the window; true when the window component gave one.
    [[nodiscard]] virtual bool init() = 0;
    virtual void runOpenDialog() = 0;
    // The filter text as FilterList::Text makes it.
    virtual Optional<FilePath> getOpenPath(const String& title, const String& filter, const String& initialFolder) = 0;
    virtual void runSaveDialog() = 0;
    virtual Optional<FilePath> getSavePath(const String& title, const String& filter, const String& initialFolder) = 0;
    virtual void runColorDialog() = 0;
    virtual Optional<Color> getColor() = 0;
    virtual void runFolderDialog() = 0;
    virtual Optional<FilePath> getFolder(const FilePath& initialFolder) = 0;
    virtual void runFontDialog() = 0;
    virtual Optional<FontChoice> getFont() = 0;
    // Any thread: the dialog open now, if any, closes as cancelled.
    virtual void closeOpen() = 0;
};

} // namespace sorv
