#pragma once
// The clipboard component: text, images and file lists on the system
// clipboard, read fresh on every call, and whether it has changed. Called
// from the application thread; the clipboard itself is used on the UI
// thread.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/window/ClipboardContent.hpp"

namespace sorv {

class Image;

class ISorvantClipboard : public ISorvantComponent
{
public:
    // UI thread, at start: keeps the window and notes the clipboard's state.
    [[nodiscard]] virtual bool init() = 0;
    virtual ClipboardContent getContentType() = 0;
    // The whole text, in Unicode; empty when the clipboard holds none.
    virtual String getText() = 0;
    // Opaque; empty when the clipboard holds none, or one with a side
    // above 8192.
    virtual Image getImage() = 0;
    // Absolute paths with "/" separators.
    virtual Array<FilePath> getFilePaths() = 0;
    virtual void setText(const String& text) = 0;
    // The image's red, green and blue; alpha is not kept.
    virtual void setImage(const Image& image) = 0;
    virtual void clear() = 0;
    // True once after each change of the clipboard, by any program.
    virtual bool hasChanged() = 0;
};

} // namespace sorv
