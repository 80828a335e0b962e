#include "engine/window/CNotifier.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/window/NativeWindow.hpp"

#include <chrono>

namespace sorv {

namespace {

using E = SorvantEngine;

void RunDialog(void (ISorvantDialog::*run)())
{
    if (ISorvantDialog* dialog = E::GetDialog())
    {
        (dialog->*run)();
    }
}

// A box or dialog opened on a button press must take the mouse: a capture
// held since the press would keep every click on the window until the
// release, which stays queued while the box's own loop runs.
void ReleaseWindowCapture()
{
    ISorvantWindow* window = E::GetWindow();
    if (platform::window::NativeWindow* native = window ? window->getHWND() : nullptr)
    {
        native->backend().setMouseCapture(false);
    }
}

bool OpensBoxOrDialog(int32 kind)
{
    return kind >= UIRequestKind::MessageBox && kind <= UIRequestKind::Font;
}

} // namespace

CNotifier::CNotifier() : CNotifier([this](int32 milliseconds) { waitWhilePending(milliseconds); })
{
}

CNotifier::CNotifier(Sleeper sleep) : m_sleep(std::move(sleep)), m_uiThread(std::this_thread::get_id())
{
}

void CNotifier::request(int32 kind)
{
    m_result.exchange(0);
    m_kind.exchange(kind);
    m_pending.exchange(1);
}

int32 CNotifier::pendingKind() const
{
    // Once stopped, a waiting requester withdraws its request itself, so
    // the UI thread must never start on it.
    if (m_stopped.load() || !m_pending.load())
    {
        return UIRequestKind::None;
    }
    return m_kind.load();
}

void CNotifier::complete(int32 result)
{
    m_kind.exchange(0);
    m_result.exchange(result);
    m_pending.exchange(0);
    wakeRequester();
}

void CNotifier::waitWhilePending(int32 milliseconds)
{
    std::unique_lock lock(m_wakeMutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [this] { return !m_pending.load() || m_stopped.load(); });
}

void CNotifier::wakeRequester()
{
    // Taken and released so that a requester between its test and its
    // wait cannot miss the notification.
    {
        std::lock_guard lock(m_wakeMutex);
    }
    m_wake.notify_all();
}

Optional<int32> CNotifier::poll() const
{
    if (m_pending.load())
    {
        return {};
    }
    return m_result.load();
}

int32 CNotifier::execute(int32 kind)
{
    const bool outerExecuting = m_executing;
    m_executing = true;
    if (OpensBoxOrDialog(kind))
    {
        ReleaseWindowCapture();
    }
    int32 result = 0;
    switch (kind)
    {
    case UIRequestKind::MessageBox:
        if (ISorvantMessageBox* box = E::GetMessageBox())
        {
            result = box->showOnUIThread();
        }
        break;
    case UIRequestKind::OpenFile:
        RunDialog(&ISorvantDialog::runOpenDialog);
        break;
    case UIRequestKind::SaveFile:
        RunDialog(&ISorvantDialog::runSaveDialog);
        break;
    case UIRequestKind::Color:
        RunDialog(&ISorvantDialog::runColorDialog);
        break;
    case UIRequestKind::Folder:
        RunDialog(&ISorvantDialog::runFolderDialog);
        break;
    case UIRequestKind::Font:
        RunDialog(&ISorvantDialog::runFontDialog);
        break;
    case UIRequestKind::Call:
        if (m_call)
        {
            (*m_call)();
        }
        break;
    default:
        break;
    }
    m_executing = outerExecuting;
    return result;
}

void CNotifier::servePending()
{
    const int32 kind = pendingKind();
    if (kind != UIRequestKind::None)
    {
        complete(execute(kind));
    }
}

Optional<int32> CNotifier::send(int32 kind, const std::function<void()>& storeArguments,
                                const std::function<void()>& takeResults)
{
    return onUIThread() ? sendFromUIThread(kind, storeArguments, takeResults)
                        : sendAndWait(kind, storeArguments, takeResults);
}

Optional<int32> CNotifier::sendFromUIThread(int32 kind, const std::function<void()>& storeArguments,
                                            const std::function<void()>& takeResults)
{
    std::unique_lock slot(m_requesters, std::defer_lock);
    // Inside an executing request the slot's holder is waiting for this
    // thread and touches nothing. Otherwise a requester elsewhere may hold
    // the slot while it waits for this thread: serve it until the slot is
    // free.
    if (!m_executing)
    {
        while (!slot.try_lock())
        {
            servePending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (storeArguments)
    {
        storeArguments();
    }
    const int32 result = execute(kind);
    if (takeResults)
    {
        takeResults();
    }
    return result;
}

Optional<int32> CNotifier::sendAndWait(int32 kind, const std::function<void()>& storeArguments,
                                       const std::function<void()>& takeResults)
{
    std::lock_guard slot(m_requesters);
    if (!m_stopped.load())
    {
        if (storeArguments)
        {
            storeArguments();
        }
        request(kind);
        for (Optional<int32> result = poll();; result = poll())
        {
            if (result.hasValue())
            {
                if (takeResults)
                {
                    takeResults();
                }
                return result;
            }
            if (m_stopped.load())
            {
                // Withdrawn unless the UI thread completed it just before
                // it stopped; then the next poll has the result.
                int32 posted = 1;
                if (m_pending.compare_exchange_strong(posted, 0))
                {
                    m_kind.exchange(0);
                    break;
                }
                continue;
            }
            m_sleep(PollInterval);
        }
    }
    Logger::Write(LogLevel::Fail,
                  FormatWith(u"UI スレッドが要求の受け付けを終了したため、要求 {} を実行できません。", kind));
    return {};
}

bool CNotifier::call(const std::function<void()>& call)
{
    const Optional<int32> result = send(
        UIRequestKind::Call, [&] { m_call = &call; }, [this] { m_call = nullptr; });
    return result.hasValue();
}

void CNotifier::stop()
{
    m_stopped.store(true);
    wakeRequester();
}

} // namespace sorv
