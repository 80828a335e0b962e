/*
 * Keeps text, image and file list as three optionals behind one mutex. Every change goes through
 * offer, which replaces all three and raises the change count under a single lock, so no reader
 * sees half of an offer. The readers hand out copies.
 */
#include "platform/window/FakeClipboard.hpp"

namespace sorv::platform::window {

void FakeClipboard::offer(std::optional<std::string> text, std::optional<ClipboardImage> image,
                          std::optional<std::vector<std::string>> files)
{
    std::lock_guard lock(m_mutex);
    m_text = std::move(text);
    m_image = std::move(image);
    m_files = std::move(files);
    ++m_changes;
}

bool FakeClipboard::hasText()
{
    std::lock_guard lock(m_mutex);
    return m_text.has_value();
}

bool FakeClipboard::hasImage()
{
    std::lock_guard lock(m_mutex);
    return m_image.has_value();
}

bool FakeClipboard::hasFileList()
{
    std::lock_guard lock(m_mutex);
    return m_files.has_value();
}

std::string FakeClipboard::text()
{
    std::lock_guard lock(m_mutex);
    // An offered empty text and no text both read as ""; only hasText tells them apart.
    return m_text.value_or("");
}

ClipboardImage FakeClipboard::image(std::int32_t maxSide)
{
    std::lock_guard lock(m_mutex);
    ClipboardImage image = m_image.value_or(ClipboardImage{});
    // A side equal to maxSide keeps its pixels. Past it the size stays, so the caller can tell too
    // large from none.
    if (image.width > maxSide || image.height > maxSide)
    {
        image.rgba.clear();
    }
    return image;
}

std::vector<std::string> FakeClipboard::fileList()
{
    std::lock_guard lock(m_mutex);
    return m_files.value_or(std::vector<std::string>{});
}

void FakeClipboard::setText(const std::string& text)
{
    // No lock here: offer takes the mutex, which is not recursive.
    offer(text, std::nullopt, std::nullopt);
}

void FakeClipboard::setImage(const ClipboardImage& image)
{
    ClipboardImage opaque = image;
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4)
    {
        opaque.rgba[i] = 255;
    }
    offer(std::nullopt, std::move(opaque), std::nullopt);
}

void FakeClipboard::clear()
{
    offer(std::nullopt, std::nullopt, std::nullopt);
}

std::uint32_t FakeClipboard::changeCount()
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

} // namespace sorv::platform::window
