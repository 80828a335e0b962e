// Message boxes through the engine, answered by the scripted dialogs.
#include "engine/window/MessageBox.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CMessageBox.hpp"
#include "engine/window/Window.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorv;
namespace pd = platform::dialogs;

namespace {

// Runs MessageBox calls through a started engine whose real CMessageBox asks the scripted dialogs,
// so a test sets the answer first and then reads what was shown.
class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before start(), which builds the engine's components.
        m_engine.factories.set<ISorvantMessageBox>([this] { return new CMessageBox(m_engine.dialogs); });
        ASSERT_TRUE(m_engine.start());
    }

    pd::ScriptedDialogs& dialogs() { return m_engine.dialogs; }

    test::TestEngine m_engine;
};

// Closing a box gives Cancel even for YesNo, which has no such button, but gives OK for a box with
// only an OK button. TryAgain and Retry share the result Retry.
TEST_F(MessageBoxTest, EachButtonGivesItsResultAndClosingGivesCancel)
{
    struct Case
    {
        MessageBoxButtons buttons;
        int pressed; // 0: the box is closed
        MessageBoxResult result;
    };
    for (const Case& c : {
             Case{MessageBoxButtons::YesNo, pd::MessageBoxId::Yes, MessageBoxResult::Yes},
             Case{MessageBoxButtons::YesNo, pd::MessageBoxId::No, MessageBoxResult::No},
             Case{MessageBoxButtons::YesNo, 0, MessageBoxResult::Cancel},
             Case{MessageBoxButtons::YesNoCancel, 0, MessageBoxResult::Cancel},
             Case{MessageBoxButtons::OK, pd::MessageBoxId::OK, MessageBoxResult::OK},
             Case{MessageBoxButtons::OK, 0, MessageBoxResult::OK},
             Case{MessageBoxButtons::OkCancel, pd::MessageBoxId::Cancel, MessageBoxResult::Cancel},
             Case{MessageBoxButtons::RetryCancel, pd::MessageBoxId::Retry, MessageBoxResult::Retry},
             Case{MessageBoxButtons::CancelTryContinue, pd::MessageBoxId::TryAgain, MessageBoxResult::Retry},
             Case{MessageBoxButtons::CancelTryContinue, pd::MessageBoxId::Continue, MessageBoxResult::Continue},
         })
    {
        // The answer is scripted before Show, because Show returns only once the box has been
        // answered.
        if (c.pressed == 0)
        {
            dialogs().closeBox();
        }
        else
        {
            dialogs().pressButton(c.pressed);
        }
        EXPECT_EQ(MessageBox::Show(u"text", c.buttons), c.result) << int(c.buttons) << " " << c.pressed;
    }
    EXPECT_EQ(dialogs().unansweredCount(), 0u);
}

TEST_F(MessageBoxTest, TheBoxShowsItsTextButtonsAndDefaultWithTheWindowTitleAsCaption)
{
    Window::SetTitle(u"Fumenta - 譜面.txt");
    MessageBox::Show(u"変更を保存しますか?", MessageBoxButtons::YesNoCancel, 1);
    MessageBox::ShowWithCaption(u"確認", u"line", MessageBoxButtons::YesNo, 7);
    MessageBox::ShowWithCaption(u"確認", u"line", MessageBoxButtons::YesNo, -2);
    // 9 is not a declared button set; the cast lets the test see what becomes of such a value.
    MessageBox::ShowWithCaption(u"確認", u"line", static_cast<MessageBoxButtons>(9), 0);
    const std::vector<pd::ShownDialog> shown = dialogs().shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, pd::DialogKind::MessageBox);
    EXPECT_EQ(shown[0].title, "Fumenta - 譜面.txt");
    EXPECT_EQ(shown[0].text, "変更を保存しますか?");
    ASSERT_EQ(shown[0].buttons.size(), 3u);
    EXPECT_EQ(shown[0].buttons[1].label, "いいえ");
    EXPECT_EQ(shown[0].defaultButton, 1u);
    // The style is a sum: 0x1000 for system-modal, 0x100 times the default button, and 3 for the
    // Yes/No/Cancel set. With default 1 that is 0x1000 + 0x100 + 3 = 0x1103.
    EXPECT_EQ(shown[0].style, 0x1103u) << "default 1, Yes/No/Cancel, system-modal";
    EXPECT_EQ(shown[1].title, "確認");
    // The default is clamped to 0 to 3, so 7 gives 0x1000 + 0x300 + 4 for Yes/No.
    EXPECT_EQ(shown[1].style, 0x1304u) << "a default of 7 counts as 3";
    EXPECT_EQ(shown[2].style, 0x1004u) << "a default of -2 counts as 0";
    EXPECT_EQ(shown[3].style, 0x1000u) << "an unknown button set shows OK";
}

TEST_F(MessageBoxTest, ABoxAskedForOnAnotherThreadShowsOnTheUIThreadWhileTheAskerWaits)
{
    // Scripted before the thread starts, so the answer is ready whenever the box comes up.
    dialogs().pressButton(pd::MessageBoxId::No);
    std::atomic<bool> answered{false};
    MessageBoxResult result = MessageBoxResult::OK;
    std::thread application(
        [&]
        {
            result = MessageBox::ShowWithCaption(u"確認", u"読み込みますか?", MessageBoxButtons::YesNo);
            // Set after result is written, so the loop below ends only when the answer is there.
            answered = true;
        });
    // The test's thread is the UI thread. It must keep serving requests here: joining at once
    // would leave the asker waiting for a turn that never comes.
    while (!answered)
    {
        ServeUIRequest();
        std::this_thread::yield();
    }
    application.join();
    EXPECT_EQ(result, MessageBoxResult::No);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "読み込みますか?");
}

TEST_F(MessageBoxTest, WithoutADisplayTheBoxGivesCancelAndOneLine)
{
    dialogs().setAvailable(false);
    EXPECT_EQ(MessageBox::Show(u"エラーがあります", MessageBoxButtons::YesNo), MessageBoxResult::Cancel);
    // Counts the lines that hold the box's text, so a second report of the same box would fail the
    // test even if it were worded differently.
    int lines = 0;
    for (const test::LoggedLine& line : m_engine.log.lines())
    {
        lines += line.text.includes(u"エラーがあります") ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    // The box's text goes into the warning, so a message that could not be shown can still be read
    // in the log.
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Warning, u"メッセージボックスを表示できません: エラーがあります"));
}

} // namespace
