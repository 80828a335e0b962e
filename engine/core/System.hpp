#pragma once
// The public functions of the system component.

#include "engine/core/ProcessInfo.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <vector>

namespace sorv::System {

// One engine frame: draws the engine's overlay, presents, counts the frame
// and polls the components. False means the application must end its loop.
// Application thread only.
bool Update();

// Asks the application's loop to end: the next System::Update returns false.
void Exit();

// Which exit events (ExitEvent bits) end the loop in System::Update; an
// exit request always does. 0 leaves closing to the application, which reads
// PreviousEvents each frame. Application thread only.
void SetExitEventMask(int32 mask);
// The exit events of the last frame, masked or not; 0 before the engine runs.
int32 PreviousEvents();

// Sleeps the calling thread; a negative time counts as 0.
void Sleep(int32 milliseconds);

// Starts the program at `path` (a relative one taken from the working
// directory at the call) with its own folder as working directory,
// detached, without a shell, inheriting no descriptor but the standard ones.
// `commandLine` is split by the other platform's quoting rules (blanks
// separate, double quotes group, backslashes escape a quote) into the
// arguments after the program: " \"my chart.txt\"" gives one argument. A
// program that cannot be started gives an invalid ProcessInfo and a log line.
ProcessInfo StartProcess(const String& path, const String& commandLine);
// The same with the arguments given one by one; each arrives whole.
ProcessInfo StartProcess(const String& path, const std::vector<String>& arguments);

// Opens an http:// or https:// page in the desktop's browser, at most once a
// second (CInternet::allowBrowserLaunch). False for another scheme, a launch
// too soon after the last, or when no browser launcher can be started.
[[nodiscard]] bool OpenURL(const String& url);

} // namespace sorv::System
