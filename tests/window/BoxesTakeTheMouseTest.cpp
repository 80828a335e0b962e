// A box or dialog opened while a button is held must get the mouse: the
// window's capture is let go before any of them is shown, whichever thread
// asked, and a plain call on the UI thread leaves it alone.
#include "engine/core/SorvantEngine.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CDialog.hpp"
#include "engine/window/CMessageBox.hpp"
#include "engine/window/Dialog.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/MessageBox.hpp"
#include "engine/window/UIThread.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorv;
namespace pd = platform::dialogs;

namespace {

// The scripted dialogs, noting how often the window had let go of the
// mouse when each was asked for.
class CaptureWatchingDialogs final : public pd::DialogBackend
{
public:
    // The dialogs are held by reference and must outlive this object. The count is passed as a
    // function because it has to be read anew at each request.
    CaptureWatchingDialogs(pd::ScriptedDialogs& dialogs, std::function<int()> releases)
        : m_dialogs(dialogs), m_releases(std::move(releases))
    {
    }

    // The count at the latest request only; each new request overwrites it.
    int releasesWhenAsked() const { return m_asked; }

    // Not noted, so asking whether dialogs are available cannot disturb the recorded count.
    bool available() override { return m_dialogs.available(); }
    int messageBox(const pd::MessageBoxRequest& request) override
    {
        // Noted before the request is passed on, so the count tells what had happened by the time
        // the box was asked for. A release that came after it would not be included.
        note();
        return m_dialogs.messageBox(request);
    }
    std::optional<std::string> openFile(const pd::FileDialogRequest& request) override
    {
        note();
        return m_dialogs.openFile(request);
    }
    std::optional<std::string> saveFile(const pd::FileDialogRequest& request) override
    {
        note();
        return m_dialogs.saveFile(request);
    }
    std::optional<std::string> chooseFolder(const pd::FolderDialogRequest& request) override
    {
        note();
        return m_dialogs.chooseFolder(request);
    }
    std::optional<std::uint32_t> chooseColor(pd::ColorDialogRequest& request) override
    {
        note();
        return m_dialogs.chooseColor(request);
    }
    std::optional<pd::FontDialogAnswer> chooseFont(const pd::FontDialogRequest& request) override
    {
        note();
        return m_dialogs.chooseFont(request);
    }

private:
    void note() { m_asked = m_releases(); }

    pd::ScriptedDialogs& m_dialogs;
    std::function<int()> m_releases;
    // Starts at -1, which matches no number of releases, so a dialog that was never asked for
    // cannot pass. Atomic because requests can start on another thread.
    std::atomic<int> m_asked{-1};
};

class BoxesTakeTheMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the start, so that the engine builds its message box and dialog components
        // over the watching dialogs.
        m_engine.factories.set<ISorvantMessageBox>([this] { return new CMessageBox(m_watching); });
        m_engine.factories.set<ISorvantDialog>([this] { return new CDialog(m_watching); });
        ASSERT_TRUE(m_engine.startWithWindow());
    }
    // The components hold the watching dialogs: they go first.
    void TearDown() override { m_engine.destroy(); }

    int releases() const { return m_engine.script->calls().releases; }

    // The request from another thread, served by this (the UI) thread.
    static void ThroughTheMailbox(const std::function<void()>& request)
    {
        std::atomic<bool> done{false};
        std::thread requester(
            [&]
            {
                request();
                done = true;
            });
        // This thread has to keep serving until the request has returned. Joining at once would
        // block the very thread that the requester is waiting for.
        while (!done)
        {
            ServeUIRequest();
            std::this_thread::yield();
        }
        requester.join();
    }

    // Declared before m_watching, which takes a reference to its dialogs. Members are destroyed in
    // reverse order, so the watcher would go first; that is why TearDown destroys the engine by
    // hand.
    test::TestEngine m_engine;
    CaptureWatchingDialogs m_watching{m_engine.dialogs, [this] { return releases(); }};
};

TEST_F(BoxesTakeTheMouse, EveryBoxAndDialogIsShownOnlyAfterTheWindowLetGoOfTheMouse)
{
    const FileFilter chart{u"Ostrel ファイル (*.txt)", u"*.txt"};
    struct Case
    {
        const char* kind;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"message box", [] { static_cast<void>(MessageBox::Show(u"テンポには0より大きい数値を入力してください。")); }},
        {"open", [&] { static_cast<void>(Dialog::ChooseOpenPath({chart})); }},
        {"save", [&] { static_cast<void>(Dialog::ChooseSavePath({chart})); }},
        {"colour", [] { static_cast<void>(SorvantEngine::GetDialog()->getColor()); }},
        {"folder", [] { static_cast<void>(SorvantEngine::GetDialog()->getFolder(u"")); }},
        {"font", [] { static_cast<void>(SorvantEngine::GetDialog()->getFont()); }},
    };
    for (const bool mailbox : {true, false})
    {
        for (const Case& c : cases)
        {
            // Read anew for each case, since the count grows with every box shown.
            const int before = releases();
            mailbox ? ThroughTheMailbox(c.request) : c.request();
            // Exactly one more release, already made when the dialog was asked for: with 3 before,
            // the dialog must see 4.
            EXPECT_EQ(m_watching.releasesWhenAsked(), before + 1)
                << c.kind << (mailbox ? " through the mailbox" : " on the UI thread");
        }
    }
    // Six kinds by two routes, so each request reached the scripted dialogs once.
    EXPECT_EQ(m_engine.dialogs.shown().size(), 12u);
}

TEST_F(BoxesTakeTheMouse, ACallOnTheUIThreadKeepsTheCapture)
{
    const int before = releases();
    bool ran = false;
    // The ASSERT inside the lambda ends only the lambda. The test itself goes on, and the check of
    // ran below also catches a call that was not made.
    ThroughTheMailbox([&] { ASSERT_TRUE(UIThread::Run([&] { ran = true; })); });
    ASSERT_TRUE(UIThread::Run([&] {}));
    // A plain bool is enough, because the requesting thread has been joined before it is read.
    EXPECT_TRUE(ran);
    // Covers both calls above, the one through the mailbox and the direct one.
    EXPECT_EQ(releases(), before);
}

} // namespace
