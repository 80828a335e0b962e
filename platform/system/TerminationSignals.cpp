#include "platform/system/TerminationSignals.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sorv::platform {

namespace {

constexpr std::array<int, 2> Signals{SIGTERM, SIGINT};
constexpr char SignalByte = 's';
constexpr char StopByte = 'q';

// The pipe's write end for the handler; -1 while no watch lives.
volatile std::sig_atomic_t HandlerWriteEnd = -1;
std::array<struct sigaction, Signals.size()> PreviousActions{};

extern "C" void OnTerminationSignal(int)
{
    // Only async-signal-safe calls here; errno belongs to the interrupted code.
    const int savedErrno = errno;
    const int writeEnd = HandlerWriteEnd;
    if (writeEnd >= 0)
    {
        const char byte = SignalByte;
        static_cast<void>(::write(writeEnd, &byte, 1));
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int count)> onSignal) : m_onSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
    {
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    // A full pipe drops a byte instead of stopping the handler.
    ::fcntl(m_writeEnd, F_SETFL, O_NONBLOCK);
    HandlerWriteEnd = m_writeEnd;
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i)
    {
        ::sigaction(Signals[i], &action, &PreviousActions[i]);
    }
    m_listening = true;
    m_thread = std::thread([this] { watch(); });
}

TerminationSignals::~TerminationSignals()
{
    if (!m_listening)
    {
        return;
    }
    for (std::size_t i = 0; i < Signals.size(); ++i)
    {
        ::sigaction(Signals[i], &PreviousActions[i], nullptr);
    }
    HandlerWriteEnd = -1;
    // The stop byte must arrive: the pipe is written blocking-free, so wait
    // for room if the thread is behind.
    const char byte = StopByte;
    while (::write(m_writeEnd, &byte, 1) != 1 && (errno == EAGAIN || errno == EINTR))
    {
        std::this_thread::yield();
    }
    m_thread.join();
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void TerminationSignals::watch()
{
    int count = 0;
    for (;;)
    {
        char byte = 0;
        const ssize_t got = ::read(m_readEnd, &byte, 1);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got != 1 || byte == StopByte)
        {
            return;
        }
        m_onSignal(++count);
    }
}

} // namespace sorv::platform
