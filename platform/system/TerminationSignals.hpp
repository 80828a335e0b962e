#pragma once
// SIGTERM and SIGINT for the whole process, heard at any time: the handler
// only writes one byte to a pipe, and a thread of the watch reads it and
// calls the reaction there, with the number of such signals so far. While
// the watch lives the signals no longer end the process by themselves.

#include <functional>
#include <thread>

namespace sorv::platform {

class TerminationSignals
{
public:
    // Installs the handlers and starts the thread; `onSignal` runs on that
    // thread, never in the handler. One watch at a time in the process.
    explicit TerminationSignals(std::function<void(int count)> onSignal);
    // Puts the previous handlers back and ends the thread; a reaction that
    // runs is waited for.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool listening() const { return m_listening; }

private:
    void watch();

    std::function<void(int count)> m_onSignal;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    bool m_listening = false;
    std::thread m_thread;
};

} // namespace sorv::platform
