#pragma once
// The system clipboard: text, images and file lists. The desktop's is SDL
// for text and GTK for images and file lists (DesktopClipboard.hpp); tests
// use an in-memory one (FakeClipboard.hpp). UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::window {

struct ClipboardImage
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Four bytes per pixel, red, green, blue, alpha, rows top first; empty
    // when the image had a side above the reader's limit.
    std::vector<std::uint8_t> rgba;
};

class ClipboardBackend
{
public:
    virtual ~ClipboardBackend() = default;

    virtual bool hasText() = 0;
    virtual bool hasImage() = 0;
    virtual bool hasFileList() = 0;
    // UTF-8, whole; "" when the clipboard holds none.
    virtual std::string text() = 0;
    // Width 0 when the clipboard holds none; without pixels when a side is
    // above maxSide.
    virtual ClipboardImage image(std::int32_t maxSide) = 0;
    // The local files of the list, as UTF-8 paths.
    virtual std::vector<std::string> fileList() = 0;
    // Both replace what the clipboard held; alpha is not kept.
    virtual void setText(const std::string& text) = 0;
    virtual void setImage(const ClipboardImage& image) = 0;
    // Nothing on the clipboard afterwards.
    virtual void clear() = 0;
    // Changes whenever the clipboard gets new contents, from any program.
    virtual std::uint32_t changeCount() = 0;
    // Serves what waits (other programs pasting what we offer); once per
    // turn of the UI loop.
    virtual void processEvents() = 0;
};

} // namespace sorv::platform::window
