/*
 * Keeps the exit events in one atomic word, changed only by compare-and-exchange, so that no
 * thread overwrites an event it has not seen.
 */
#include "engine/core/ExitEventWord.hpp"

#include "engine/core/ExitEvent.hpp"

namespace sorv {

void ExitEventWord::report(int32 events)
{
    int32 current = m_word.load();
    // A failed exchange reloads current, so the exit request is tested again on the fresh value;
    // once that bit is set, later events are dropped.
    while ((current & ExitEvent::ExitRequest) == 0 && !m_word.compare_exchange_weak(current, current | events))
    {
    }
}

void ExitEventWord::requestExit()
{
    report(ExitEvent::ExitRequest);
}

ExitEventCheck ExitEventWord::check(int32 mask)
{
    const int32 tested = mask | ExitEvent::ExitRequest;
    int32 current = m_word.load();
    for (;;)
    {
        if ((current & tested) != 0)
        {
            return {current, true};
        }
        // A failed exchange reloads the word, which is then tested again.
        if (m_word.compare_exchange_weak(current, 0))
        {
            return {current, false};
        }
    }
}

String DueExitEventLine(int32 events, int32 mask)
{
    struct Named
    {
        int32 bit;
        const char16_t* name;
    };
    static constexpr Named order[] = {
        {ExitEvent::CloseButton, u"CloseButton"}, {ExitEvent::EscapeKey, u"EscapeKey"},
        {ExitEvent::LeftClick, u"LeftClick"},     {ExitEvent::RightClick, u"RightClick"},
        {ExitEvent::Unfocus, u"Unfocus"},         {ExitEvent::AnyKey, u"AnyKey"},
    };
    // Events 0x06 with mask 0x03 leave 0x02 and name EscapeKey. When no masked event is left, the
    // loop finds nothing and the exit request's line is the answer.
    const int32 due = events & mask;
    for (const Named& event : order)
    {
        if (due & event.bit)
        {
            return String(u"System::Update() : ExitEvent ") + event.name;
        }
    }
    return u"System::Update() : ExitEvent System::Exit() called";
}

} // namespace sorv
