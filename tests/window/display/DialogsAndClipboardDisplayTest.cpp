// Message boxes, the open dialog, the clipboard and file drops on the X
// display: keys typed by xdotool answer GTK's boxes and dialogs, and another
// X client exchanges the clipboard and drops files as other programs do.
#include "engine/core/System.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CClipboard.hpp"
#include "engine/window/CDragdrop.hpp"
#include "engine/window/CInput.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/UIThread.hpp"
#include "engine/window/Window.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/gtk/DesktopDialogs.hpp"
#include "platform/system/Locale.hpp"
#include "platform/system/Process.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/testing/ForeignClient.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace sorv;
namespace pd = platform::dialogs;
using platform::window::testing::ForeignClient;
using platform::window::testing::ReadSelection;

namespace {

using Clock = std::chrono::steady_clock;

using sorv::test::Until;

// Answers the box or dialog of that exact title once it shows, from the
// background (it blocks this thread until then): focuses it and runs the
// xdotool commands, again every three seconds while it stays open, since a
// loaded machine can lose a try; after five tries Escape closes it, so a lost
// answer fails the test instead of leaving it open for ever. `argument`
// reaches the commands as $0, never as script text.
void AnswerWhileOpen(const std::string& title, const std::string& commands, const std::string& argument = "")
{
    ASSERT_FALSE(platform::FindInPath({"xdotool"}).empty()) << "xdotool is installed by scripts/install-deps.sh";
    const std::string script = "title='^" + title +
                               "$'; w=$(xdotool search --sync --name \"$title\" | head -n 1); "
                               "for attempt in 1 2 3 4 5; do xdotool windowfocus --sync \"$w\" sleep 1; " +
                               commands +
                               "; sleep 3; w=$(xdotool search --name \"$title\" | head -n 1); "
                               "[ -n \"$w\" ] || exit 0; done; xdotool windowfocus \"$w\" key Escape";
    ASSERT_TRUE(platform::SpawnDetached("/bin/sh", {"-c", script, argument}, ".").started);
}

// Window titles reach the X server in the process's text locale, which the
// engine's start sets to UTF-8.
class DialogsOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::UseUTF8TextLocale();
        // No settings daemon runs under the virtual display.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
    }
};

TEST_F(DialogsOnDisplay, AMessageBoxIsAnsweredByAKeyPressOnItsDefaultButton)
{
    ASSERT_TRUE(pd::DesktopDialogs().available()) << "no X display? The display tests run under xvfb-run";
    AnswerWhileOpen("Fumenta 確認", "xdotool key Return");
    const std::uint32_t style = pd::MessageBoxStyle::YesNoCancel | pd::MessageBoxStyle::IconQuestion |
                                (1u << pd::MessageBoxStyle::DefaultButtonShift) | pd::MessageBoxStyle::SystemModal;
    EXPECT_EQ(pd::DesktopDialogs().messageBox({"Fumenta 確認", "変更を保存しますか?", style}), pd::MessageBoxId::No);

    AnswerWhileOpen("Fumenta 通知", "xdotool key Escape");
    EXPECT_EQ(pd::DesktopDialogs().messageBox({"Fumenta 通知", "閉じる", pd::MessageBoxStyle::YesNo}),
              pd::MessageBoxId::Close);
}

TEST_F(DialogsOnDisplay, ABoxOrDialogClosedFromAnotherThreadEndsAsCancelled)
{
    ASSERT_TRUE(pd::DesktopDialogs().available());
    ASSERT_FALSE(platform::FindInPath({"xdotool"}).empty());
    // Closes the window of that title once it shows, as the signal watch
    // does; nothing answers it otherwise.
    const auto closeOnceShown = [](const std::string& title)
    {
        return std::thread(
            [title]
            {
                const std::string wait = "xdotool search --sync --name '^" + title + "$' > /dev/null";
                EXPECT_EQ(std::system(wait.c_str()), 0);
                pd::DesktopDialogs().closeOpen();
            });
    };
    std::thread closer = closeOnceShown("Fumenta 中断");
    EXPECT_EQ(pd::DesktopDialogs().messageBox({"Fumenta 中断", "保存しますか?", pd::MessageBoxStyle::YesNoCancel}),
              pd::MessageBoxId::Cancel);
    closer.join();

    closer = closeOnceShown("Fumenta 中断して開く");
    pd::FileDialogRequest request;
    request.title = "Fumenta 中断して開く";
    EXPECT_EQ(pd::DesktopDialogs().openFile(request), std::nullopt);
    closer.join();
}

TEST_F(DialogsOnDisplay, TheOpenDialogReturnsTheTypedPath)
{
    ASSERT_TRUE(pd::DesktopDialogs().available());
    const std::string folder = test::NewScratchFolder().string();
    const std::string path = folder + "/Chart.TXT";
    test::WriteFileBytes(path, "#TITLE x\n");
    // "type" takes every argument after it as its text, so Return comes from
    // a second run, once the location entry has settled.
    AnswerWhileOpen("Fumenta 開く",
                    "xdotool key ctrl+l sleep 0.3 key ctrl+a type --delay 10 \"$0\"; sleep 0.5; xdotool key Return",
                    path);
    pd::FileDialogRequest request;
    request.title = "Fumenta 開く";
    request.filters = {{"Ostrel ファイル (*.txt)", "*.txt"}};
    request.initialFolder = folder;
    EXPECT_EQ(pd::DesktopDialogs().openFile(request), path);
}

class EngineOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ComponentBackends desktop = DesktopBackends();
        m_engine.backends.window = desktop.window;
        m_engine.backends.inputDevices = desktop.inputDevices;
        m_engine.backends.clipboard = desktop.clipboard;
        m_engine.useReal<ISorvantWindow>();
        m_engine.useReal<ISorvantInput>();
        m_engine.useReal<ISorvantClipboard>();
        m_engine.useReal<ISorvantDragdrop>();
    }

    // Runs main on the application thread once the window shows with the
    // focus; the engine's exit code.
    int run(const std::function<void()>& main)
    {
        return RunEngine(m_engine.factories,
                         [&]
                         {
                             m_started = Until([] { return Window::IsFocused(); }, [] { System::Update(); });
                             if (m_started)
                             {
                                 main();
                             }
                         });
    }

    test::TestEngine m_engine;
    bool m_started = false;
};

TEST_F(EngineOnDisplay, TextImagesAndFileListsCrossTheClipboardBetweenPrograms)
{
    struct Seen
    {
        std::optional<std::string> ourTextElsewhere;
        String theirText;
        ClipboardContent theirTextContent = ClipboardContent::None;
        bool changed = false;
        ClipboardContent fileContent = ClipboardContent::None;
        Array<FilePath> files;
        ClipboardContent imageContent = ClipboardContent::None;
        Image image;
        bool imageElsewhere = false;
    } seen;

    const int code = run(
        [&]
        {
            ISorvantClipboard& clipboard = *SorvantEngine::GetClipboard();
            clipboard.setText(u"譜面 text");
            seen.ourTextElsewhere = ReadSelection("CLIPBOARD", "UTF8_STRING");

            ForeignClient other;
            clipboard.hasChanged();
            other.offerClipboard({{"UTF8_STRING", "外から来た"}});
            Until([&] { return clipboard.getText() == u"外から来た"; }, [] { System::Update(); });
            seen.theirText = clipboard.getText();
            seen.theirTextContent = clipboard.getContentType();
            seen.changed = clipboard.hasChanged();

            other.offerClipboard({{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/%E8%AD%9C.txt\r\n"}});
            Until([&] { return clipboard.getContentType() == ClipboardContent::FilePaths; }, [] { System::Update(); });
            seen.fileContent = clipboard.getContentType();
            seen.files = clipboard.getFilePaths();

            Image image(4, 2);
            for (uint32 i = 0; i < 8; ++i)
            {
                image.data()[i] = Color(uint8(i * 30), uint8(255 - i * 20), uint8(i * 7), uint8(i * 16));
            }
            clipboard.setImage(image);
            seen.imageContent = clipboard.getContentType();
            seen.image = clipboard.getImage();
            // Served by the UI thread's turns while this thread waits.
            seen.imageElsewhere = ReadSelection("CLIPBOARD", "image/png").has_value();
        });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(m_started);
    EXPECT_EQ(seen.ourTextElsewhere, std::optional<std::string>("譜面 text"));
    EXPECT_EQ(seen.theirText, u"外から来た");
    EXPECT_EQ(seen.theirTextContent, ClipboardContent::Text);
    EXPECT_TRUE(seen.changed);
    EXPECT_EQ(seen.fileContent, ClipboardContent::FilePaths);
    EXPECT_EQ(seen.files, (Array<FilePath>{u"/tmp/a b.txt", u"/tmp/譜.txt"}));
    EXPECT_EQ(seen.imageContent, ClipboardContent::Image);
    ASSERT_EQ(seen.image.width(), 4u);
    ASSERT_EQ(seen.image.height(), 2u);
    for (uint32 i = 0; i < 8; ++i)
    {
        EXPECT_EQ(seen.image.data()[i], Color(uint8(i * 30), uint8(255 - i * 20), uint8(i * 7), 255)) << i;
    }
    EXPECT_TRUE(seen.imageElsewhere);
}

TEST_F(EngineOnDisplay, FilesDroppedByAnotherProgramReachTheApplication)
{
    struct Seen
    {
        bool windowAsked = false;
        bool finished = false;
        Array<FilePath> files;
        Point dropPos;
    } seen;

    const int code = run(
        [&]
        {
            ISorvantDragdrop& dragdrop = *SorvantEngine::GetDragdrop();
            const WindowState state = Window::GetState();
            const Point client{state.windowPos.x + state.frameSize.x, state.windowPos.y + state.titleBarHeight};
            ForeignClient fileManager;
            fileManager.movePointer(client.x + 100, client.y + 50);
            // The pointer rests there when the drop ends.
            System::Sleep(200);

            uint64 windowId = 0;
            seen.windowAsked =
                UIThread::Run([&] { windowId = SorvantEngine::GetWindow()->getHWND()->backend().systemWindowId(); });
            if (!seen.windowAsked)
            {
                return;
            }
            // Addresses with the host named, and one whose path would be cut
            // short at its NUL, among them.
            seen.finished = fileManager.dropOn(windowId, client.x + 100, client.y + 50,
                                               {{"text/uri-list", "file:///tmp/d%C3%A9.txt\r\n"
                                                                  "file://localhost/tmp/e.txt\r\n"
                                                                  "file:///tmp/e.txt%00.png\r\n"}});
            Until([&] { return dragdrop.hasItems(); }, [] { System::Update(); });
            seen.files = dragdrop.retrieveFilePaths();
            seen.dropPos = dragdrop.dropPos();
        });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(seen.windowAsked);
    EXPECT_TRUE(seen.finished) << "the window finished the drop";
    EXPECT_EQ(seen.files, (Array<FilePath>{u"/tmp/dé.txt", u"/tmp/e.txt"}));
    EXPECT_TRUE(m_engine.log.contains(
        LogLevel::Warning,
        u"ドロップされたアドレス file:///tmp/e.txt%00.png のパスには NUL 文字が含まれるため受け取りません。"));
    EXPECT_EQ(seen.dropPos, (Point{100, 50}));
}

} // namespace
