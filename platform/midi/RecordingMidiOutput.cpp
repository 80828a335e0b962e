/*
 * Accepted messages are appended to a list under one mutex, which also guards the open flag and
 * the call count. Each append wakes the waiting threads, so a test can wait for a number of
 * messages and then take a copy of the list. Closing keeps the list.
 */
#include "platform/midi/RecordingMidiOutput.hpp"

namespace sorv::platform::midi {

MidiOpenResult RecordingMidiOutput::open()
{
    std::lock_guard lock(m_mutex);
    // Counted before the check, so repeated and failed calls count too.
    ++m_openCalls;
    if (m_open)
    {
        return {};
    }
    m_open = m_openResult.opened();
    return m_openResult;
}

bool RecordingMidiOutput::sendShort(std::uint32_t message)
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
    {
        return false;
    }
    m_sent.push_back({message, {}});
    m_sentMore.notify_all();
    return true;
}

bool RecordingMidiOutput::sendSysex(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || bytes.empty())
    {
        return false;
    }
    m_sent.push_back({0, {bytes.begin(), bytes.end()}});
    m_sentMore.notify_all();
    return true;
}

void RecordingMidiOutput::close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
}

std::vector<SentMidi> RecordingMidiOutput::sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void RecordingMidiOutput::clear()
{
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}

void RecordingMidiOutput::waitForCount(std::size_t count) const
{
    std::unique_lock lock(m_mutex);
    // There is no timeout: a count that is never reached blocks for good.
    m_sentMore.wait(lock, [&] { return m_sent.size() >= count; });
}

bool RecordingMidiOutput::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

int RecordingMidiOutput::openCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_openCalls;
}

} // namespace sorv::platform::midi
