#pragma once
// The exit-event word: the window procedure ORs events into it on the UI
// thread, the frame's check tests and clears it on the application thread.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <atomic>

namespace sorv {

struct ExitEventCheck
{
    // The word as the check read it.
    int32 events = 0;
    // True when an event of the mask (or the exit request) is set.
    bool due = false;
};

class ExitEventWord
{
public:
    // Adds the events unless the exit request is already set.
    void report(int32 events);
    // Sets the exit request unless it is already set.
    void requestExit();

    // Tests the word against the mask and the exit request. When nothing
    // matches the word is cleared in the same atomic step as the test, so
    // an event reported meanwhile is tested again rather than lost; events
    // outside the mask thus live for one frame. A due event stays.
    ExitEventCheck check(int32 mask);

    int32 value() const { return m_word.load(); }

private:
    std::atomic<int32> m_word{0};
};

// The log line naming the first due event in the order CloseButton,
// EscapeKey, LeftClick, RightClick, Unfocus, AnyKey, then the exit request.
String DueExitEventLine(int32 events, int32 mask);

} // namespace sorv
