#pragma once
// Acting on the X display as the user would, through xdotool: each call
// waits for the program it starts, so no child outlives its step.

#include <cstdint>
#include <string>
#include <vector>

namespace fumenta::e2e {

// Runs xdotool with the arguments to its end; true when it succeeded.
bool Xdotool(const std::vector<std::string>& arguments);

// Waits until the window is mapped and viewable, as a focus request needs;
// false when it is not within a minute.
bool WaitUntilViewable(std::uint64_t window);

// How AnswerWindow ended.
enum class Answered
{
    // The window went away after the commands.
    Closed,
    // No such window showed within a minute.
    NeverShown,
    // It stayed open a minute after the commands and was closed with Escape.
    ClosedByEscape,
    // The shell or xdotool could not run, or the window took no focus.
    NotRun,
};

// Waits for a viewable window titled exactly `title` other than `except`
// (the editor's own window may carry the same title), focuses it, runs the
// shell `commands` once (a lost key or click is the program's fault, never
// tried again) and waits for the window to go. `argument` reaches the
// commands as $3, never as script text.
Answered AnswerWindow(const std::string& title, std::uint64_t except, const std::string& commands,
                      const std::string& argument = "");

} // namespace fumenta::e2e
