/*
 * Gathers files dropped on the window until the application takes them. onDropFiles checks and
 * resolves each item and appends the accepted ones; hasItems and retrieveFilePaths then poll and
 * empty that list. acceptFiles switches drops on the window on or off, and the list and drop
 * position are read and written under m_mutex.
 */
#include "engine/window/CDragdrop.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/DropAddress.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIThread.hpp"
#include "platform/window/NativeWindow.hpp"

namespace sorv {

namespace {

String RefusalLine(DropRefusal refusal, const std::string& item)
{
    // The address is shown as it came, escapes and all, so a NUL never cuts it.
    const String address = FromUTF8(item);
    switch (refusal)
    {
    case DropRefusal::OtherHost:
        return FormatWith(u"ドロップされたアドレス {} は別のホストのファイルを指すため受け取りません。", address);
    case DropRefusal::NoPath:
        return FormatWith(u"ドロップされたアドレス {} はファイルを指していないため受け取りません。", address);
    // Reached for the NUL refusal; onDropFiles does not call this for DropRefusal::None.
    default:
        return FormatWith(u"ドロップされたアドレス {} のパスには NUL 文字が含まれるため受け取りません。", address);
    }
}

} // namespace

bool CDragdrop::init()
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    m_window = window ? window->getHWND() : nullptr;
    return m_window != nullptr;
}

bool CDragdrop::isAccepting() const
{
    return m_accepting;
}

void CDragdrop::acceptFiles(bool accept)
{
    // A repeat of the current setting costs no trip to the UI thread.
    if (accept == m_accepting)
    {
        return;
    }
    m_accepting = accept;
    if (m_window)
    {
        // A call the UI thread no longer serves is logged by the notifier.
        static_cast<void>(UIThread::Run([this, accept] { m_window->backend().setAcceptsDrops(accept); }));
    }
    if (!accept)
    {
        // Files dropped earlier and not yet taken are discarded too.
        clear();
    }
}

bool CDragdrop::hasItems() const
{
    std::lock_guard lock(m_mutex);
    return !m_dropped.empty();
}

Array<FilePath> CDragdrop::retrieveFilePaths()
{
    std::lock_guard lock(m_mutex);
    Array<FilePath> taken = std::move(m_dropped);
    // A moved-from array has no promised content, so it is emptied for the next drop.
    m_dropped.clear();
    return taken;
}

Point CDragdrop::dropPos() const
{
    std::lock_guard lock(m_mutex);
    return m_dropPos;
}

void CDragdrop::onDropFiles(const std::vector<std::string>& files, const Point& pos)
{
    // The paths are made outside the lock; the UI thread holds it just for
    // the append.
    Array<FilePath> paths;
    paths.reserve(files.size());
    for (const std::string& file : files)
    {
        const DroppedPath dropped = ReadDropItem(file);
        if (dropped.refusal == DropRefusal::None)
        {
            paths.push_back(FileSystem::FullPath(FromUTF8(dropped.path)));
        }
        else
        {
            // One refused item does not stop the rest: of three files with one refused, two are
            // added.
            Logger::Write(LogLevel::Warning, RefusalLine(dropped.refusal, file));
        }
    }
    std::lock_guard lock(m_mutex);
    // Drops add up until taken, while the position is that of the latest drop, even if its files
    // were refused.
    m_dropped.insert(m_dropped.end(), paths.begin(), paths.end());
    m_dropPos = pos;
}

void CDragdrop::clear()
{
    std::lock_guard lock(m_mutex);
    m_dropped.clear();
}

} // namespace sorv
