/*
 * Thin functions that either forward to the engine's system component or start other programs.
 * Update, Exit and the exit-event pair look that component up at each call, and while there is
 * none they do nothing or return false or 0. Both StartProcess overloads and OpenURL end in
 * platform::SpawnDetached, with their text converted to UTF-8 on the way, and log a launch that
 * fails.
 */
#include "engine/core/System.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantInternet.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/WindowsCommandLine.hpp"
#include "platform/system/Process.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sorv::System {

bool Update()
{
    ISorvantSystem* system = SorvantEngine::GetSystem();
    // Without a system the result is false, so a loop driven by this call ends instead of
    // spinning.
    return system && system->update();
}

void Exit()
{
    if (ISorvantSystem* system = SorvantEngine::GetSystem())
    {
        system->exit();
    }
}

void SetExitEventMask(int32 mask)
{
    if (ISorvantSystem* system = SorvantEngine::GetSystem())
    {
        system->setExitEventMask(mask);
    }
}

int32 PreviousEvents()
{
    const ISorvantSystem* system = SorvantEngine::GetSystem();
    return system ? system->previousEvents() : 0;
}

void Sleep(int32 milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

ProcessInfo StartProcess(const String& path, const String& commandLine)
{
    return StartProcess(path, SplitWindowsCommandLine(commandLine));
}

ProcessInfo StartProcess(const String& path, const std::vector<String>& arguments)
{
    std::vector<std::string> argv;
    argv.reserve(arguments.size());
    for (const String& argument : arguments)
    {
        argv.push_back(ToUTF8(argument));
    }
    // Resolved before the child enters the program's folder, where a
    // relative path would name another file.
    const FilePath program = FileSystem::FullPath(path);
    // The working directory is the parent of the resolved path, not of `path`, so a bare file name
    // still yields a folder to start in.
    const platform::SpawnResult result =
        platform::SpawnDetached(ToUTF8(program), argv, ToUTF8(FileSystem::ParentPath(program)));
    if (!result.started)
    {
        String line(u"System::StartProcess(): プログラム \"");
        line += path;
        line += u"\" を起動できませんでした (errno ";
        line += FromUTF8(std::to_string(result.error));
        line += u")";
        Logger::Write(LogLevel::Fail, line);
        return ProcessInfo();
    }
    return ProcessInfo(static_cast<int32>(result.pid));
}

bool OpenURL(const String& url)
{
    // Tested before allowBrowserLaunch is asked, so a refused scheme never reaches the rate limit.
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://"))
    {
        return false;
    }
    ISorvantInternet* internet = SorvantEngine::GetInternet();
    if (!internet || !internet->allowBrowserLaunch())
    {
        return false;
    }
    std::vector<std::string> arguments;
    std::string launcher = platform::FindInPath({"xdg-open"});
    if (launcher.empty())
    {
        launcher = platform::FindInPath({"gio"});
        // gio needs its action first, giving `gio open` and then the URL, while xdg-open takes the
        // URL alone. If gio is missing too, the next check returns before the list is used.
        arguments.push_back("open");
    }
    if (launcher.empty())
    {
        Logger::Write(LogLevel::Fail, u"System::OpenURL(): ブラウザを開くプログラム (xdg-open, gio) が見つかりません");
        return false;
    }
    // One argument that begins with the scheme: never read as an option.
    arguments.push_back(ToUTF8(url));
    const platform::SpawnResult result = platform::SpawnDetached(launcher, arguments, "/");
    if (!result.started)
    {
        Logger::Write(LogLevel::Fail, u"System::OpenURL(): ブラウザを開くプログラムを起動できませんでした");
    }
    return result.started;
}

} // namespace sorv::System
