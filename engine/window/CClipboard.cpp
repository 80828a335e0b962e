/*
 * Reads and writes the clipboard through a backend that is called on the UI thread. Each operation
 * hands a lambda to OnUIThread and uses its locals right after, so it relies on the call having
 * finished by then. init must come before hasChanged, since it records the change count that later
 * counts are compared with.
 */
#include "engine/window/CClipboard.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIThread.hpp"
#include "platform/window/NativeWindow.hpp"

#include <cstring>
#include <functional>

namespace sorv {

namespace pw = platform::window;

// Pixels are copied as they lie: red, green, blue, alpha.
static_assert(sizeof(Color) == 4);

namespace {

// The backend is served on the UI thread. A call it could not run (the UI
// thread no longer serves requests) is logged by the notifier; the answers
// then stay at their defaults and nothing is set.
void OnUIThread(const std::function<void()>& call)
{
    static_cast<void>(UIThread::Run(call));
}

} // namespace

CClipboard::CClipboard(std::unique_ptr<pw::ClipboardBackend> backend) : m_backend(std::move(backend))
{
}

CClipboard::~CClipboard()
{
    // The hook holds a bare pointer to the backend, so it goes before m_backend is destroyed,
    // which happens after this body. Zero means that no hook was added.
    if (m_window && m_turnHook != 0)
    {
        m_window->removeTurnHook(m_turnHook);
    }
}

bool CClipboard::init()
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    m_window = window ? window->getHWND() : nullptr;
    if (m_window)
    {
        pw::ClipboardBackend* backend = m_backend.get();
        m_turnHook = m_window->addTurnHook([backend] { backend->processEvents(); });
    }
    OnUIThread([this] { m_sequenceNumber = m_backend->changeCount(); });
    return true;
}

ClipboardContent CClipboard::getContentType()
{
    ClipboardContent content = ClipboardContent::None;
    OnUIThread(
        [&]
        {
            // The first match wins: a clipboard with both text and an image reports Text.
            if (m_backend->hasText())
            {
                content = ClipboardContent::Text;
            }
            else if (m_backend->hasImage())
            {
                content = ClipboardContent::Image;
            }
            else if (m_backend->hasFileList())
            {
                content = ClipboardContent::FilePaths;
            }
        });
    return content;
}

String CClipboard::getText()
{
    std::string text;
    OnUIThread([&] { text = m_backend->text(); });
    return FromUTF8(text);
}

Image CClipboard::getImage()
{
    pw::ClipboardImage held;
    OnUIThread([&] { held = m_backend->image(int32(Image::MaxSide)); });
    // An image with a side above Image::MaxSide comes back empty, as does an answer without
    // pixels.
    if (held.rgba.empty() || held.width > int32(Image::MaxSide) || held.height > int32(Image::MaxSide))
    {
        return Image();
    }
    Image image(static_cast<uint32>(held.width), static_cast<uint32>(held.height));
    std::memcpy(image.data(), held.rgba.data(), held.rgba.size());
    for (Color& pixel : image)
    {
        // Transparency is dropped: each pixel becomes opaque.
        pixel.a = 255;
    }
    return image;
}

Array<FilePath> CClipboard::getFilePaths()
{
    // Cleared first, so a call that could not run returns an empty list, not the last one.
    m_filePaths.clear();
    std::vector<std::string> files;
    OnUIThread([&] { files = m_backend->fileList(); });
    for (const std::string& file : files)
    {
        m_filePaths.push_back(FileSystem::FullPath(FromUTF8(file)));
    }
    return m_filePaths;
}

void CClipboard::setText(const String& text)
{
    const std::string utf8 = ToUTF8(text);
    OnUIThread([&] { m_backend->setText(utf8); });
}

void CClipboard::setImage(const Image& image)
{
    // An empty image leaves the clipboard as it is; clear() is the way to empty it.
    if (image.isEmpty())
    {
        return;
    }
    pw::ClipboardImage held;
    held.width = static_cast<int32>(image.width());
    held.height = static_cast<int32>(image.height());
    held.rgba.resize(image.pixelCount() * 4);
    std::memcpy(held.rgba.data(), image.data(), held.rgba.size());
    OnUIThread([&] { m_backend->setImage(held); });
}

void CClipboard::clear()
{
    OnUIThread([this] { m_backend->clear(); });
}

bool CClipboard::hasChanged()
{
    // Starts at the stored count, so a call that could not run reads as no change.
    uint32 current = m_sequenceNumber;
    OnUIThread([&] { current = m_backend->changeCount(); });
    if (current == m_sequenceNumber)
    {
        return false;
    }
    // Keeping the new count makes a change show up once; a count that went from 5 to 8 is a single
    // report too.
    m_sequenceNumber = current;
    return true;
}

} // namespace sorv
