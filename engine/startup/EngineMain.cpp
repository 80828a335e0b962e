#include "engine/startup/EngineMain.hpp"

#include "engine/core/ExitEvent.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantCommandLine.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSplash.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/startup/EngineBox.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/system/Locale.hpp"
#include "platform/system/TerminationSignals.hpp"
#include "platform/system/WorkingDirectory.hpp"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace sorv {

namespace {

using E = SorvantEngine;

constexpr const char16_t* Rule = u"<hr width=\"76%\">";
constexpr const char16_t* StartFailureCaption = u"Sorvant 初期化エラー";

void ShowStartFailure(const char16_t* text)
{
    ShowEngineBox(StartFailureCaption, text);
}

// A program started with one existing file or folder (opened from a file
// manager, typically) runs in its own folder, where its files are.
void ApplyWorkingDirectoryRule()
{
    const Array<String>& args = E::GetCommandLine()->getArgs();
    if (args.size() == 2 && FileSystem::Exists(args[1]))
    {
        // A failure leaves the working directory as it was.
        static_cast<void>(platform::SetWorkingDirectory(FileSystem::ParentPath(FileSystem::ExecutablePath()).narrow()));
    }
}

// False when main ended by an exception, which is logged.
bool RunMainLoggingExceptions(const std::function<void()>& main)
{
    try
    {
        main();
        return true;
    }
    catch (const std::exception& error)
    {
        Logger::Write(LogLevel::Error, FormatWith(u"Main() が例外で終了しました: {}", FromUTF8(error.what())));
    }
    catch (...)
    {
        Logger::Write(LogLevel::Error, u"Main() が例外で終了しました。");
    }
    return false;
}

// Destroys the window and drains its messages until the quit message.
void WaitWindowMessagesEnd()
{
    E::GetSystem()->beginShutdown();
    Logger::Write(LogLevel::Info, u"ウィンドウメッセージの終了を待機中です。");
    for (int32 pass = 0; pass < 16; ++pass)
    {
        if (!E::GetWindow()->processMessages(1))
        {
            break;
        }
        Logger::Write(LogLevel::Info, u".");
    }
    Logger::Write(LogLevel::Info, u"ウィンドウ表示を終了しました。");
}

// Serves requests, takes window messages and waits for the application
// thread to end. A quit message while the application runs counts as the
// close button: the application decides when to end, and the engine is
// never destroyed under it.
void RunUILoop(const std::atomic<bool>& applicationEnded)
{
    for (;;)
    {
        ServeUIRequest();
        if (applicationEnded)
        {
            return;
        }
        if (!E::GetWindow()->processMessages(100))
        {
            E::GetSystem()->reportEvent(ExitEvent::CloseButton);
        }
        System::Sleep(1);
    }
}

// SIGTERM and SIGINT, on the signal watch's thread. The first is the close
// button's request: the box or dialog open now, which nothing would answer,
// is closed as cancelled, and then the program hears the button (and asks
// about unsaved work if it does so; a question it opens for it is not
// closed). A second one ends the run through its shutdown whatever the exit
// mask: the box it closes returns into a frame that ends.
void CloseOpenBoxAndDialog()
{
    E::GetMessageBox()->closeOpen();
    E::GetDialog()->closeOpen();
}

void OnTerminationSignal(int count)
{
    if (count == 1)
    {
        Logger::Write(LogLevel::Info, u"終了シグナルを受け取りました。閉じるボタンとして扱います。");
        CloseOpenBoxAndDialog();
        E::GetSystem()->reportEvent(ExitEvent::CloseButton);
    }
    else
    {
        Logger::Write(LogLevel::Info, u"終了シグナルを再び受け取りました。アプリケーションを終了します。");
        E::GetSystem()->exit();
        CloseOpenBoxAndDialog();
    }
}

} // namespace

void ServeUIRequest()
{
    ISorvantNotifier* notifier = E::GetNotifier();
    const int32 kind = notifier->pendingKind();
    if (kind == UIRequestKind::None)
    {
        return;
    }
    // Message boxes answer with their button; dialogs leave their outcome
    // in the dialog component and answer 0.
    notifier->complete(notifier->execute(kind));
}

int RunEngine(const ComponentFactories& factories, std::function<void()> main)
{
    platform::UseUTF8TextLocale();
    auto engine = std::make_unique<SorvantEngine>(factories);
    ApplyWorkingDirectoryRule();

    if (!E::GetLogger()->init())
    {
        return -1;
    }
    // Before the window system starts, which then keeps its own handlers
    // out; ended before the engine it reaches.
    std::optional<platform::TerminationSignals> signals(std::in_place, OnTerminationSignal);
    if (!E::GetSystem()->init())
    {
        E::GetWindow()->setTopmost();
        E::GetSplash()->stop(1);
        Logger::Write(LogLevel::Error, u"エンジンの初期化に失敗したため、アプリケーションを終了します。");
        System::Sleep(50);
        ShowStartFailure(u"エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。");
        return -1;
    }

    std::atomic<bool> applicationEnded{false};
    bool mainSucceeded = false;
    std::thread application;
    try
    {
        application = std::thread(
            [&]
            {
                Logger::WriteMessage(LogLevel::Info, 2);
                Logger::WriteRaw(Rule);
                mainSucceeded = RunMainLoggingExceptions(main);
                applicationEnded = true;
            });
    }
    catch (const std::system_error&)
    {
        E::GetSplash()->stop(1);
        constexpr const char16_t* text = u"メインスレッドの作成に失敗したため、アプリケーションを終了します。";
        Logger::Write(LogLevel::Error, text);
        ShowStartFailure(text);
        return -1;
    }

    RunUILoop(applicationEnded);
    // Other threads may still ask; nobody serves them from here on.
    E::GetNotifier()->stop();
    application.join();

    Logger::WriteRaw(Rule);
    Logger::WriteMessage(LogLevel::Info, 3);
    WaitWindowMessagesEnd();
    signals.reset();
    engine.reset();
    return mainSucceeded ? 0 : -1;
}

} // namespace sorv
