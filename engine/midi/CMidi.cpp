/*
 * Loads a MIDI file into a heap of its own and has a MidiSequencer play it on a second thread.
 * Caller and thread share m_playback: the caller sets values and flags there, wakes the timer
 * where a wait must be cut short, and waits on parkChanged for the thread to park or to leave its
 * park. Pause and stop keep the thread for the next play; unload is what ends and joins it, and
 * that has to come before the sequence and its heap are released.
 */
#include "engine/midi/CMidi.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"
#include "engine/midi/MidiFileReader.hpp"
#include "engine/midi/MidiSequencer.hpp"
#include "platform/midi/SequencerOutput.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <system_error>

namespace sorv {

namespace {

namespace pm = platform::midi;

// The private heap's first block.
constexpr std::size_t HeapStartBytes = 4096;

void LogOpenFailure(const pm::MidiOpenResult& result)
{
    switch (result.status)
    {
    case pm::MidiOpenStatus::Opened:
        return;
    case pm::MidiOpenStatus::NoDevice:
        Logger::WriteOnce(LogLevel::Fail, LogOnceId::MidiNoOutputDevice, u"使用できる MIDI 出力デバイスがありません。");
        return;
    case pm::MidiOpenStatus::Allocated:
        Logger::Write(LogLevel::Fail, u"midiOutOpen Failed: Midi デバイスは他のアプリケーションに使用されています。");
        return;
    case pm::MidiOpenStatus::NoMemory:
        Logger::Write(LogLevel::Fail,
                      u"midiOutOpen Failed: システムはメモリを割り当てられないか、またはロックできません。");
        return;
    case pm::MidiOpenStatus::PortNotFound:
        Logger::Write(LogLevel::Fail, u"midiOutOpen Failed: Midi ポートが見つかりませんでした。");
        return;
    case pm::MidiOpenStatus::Unknown:
        Logger::Write(LogLevel::Fail, u"midiOutOpen Failed: 不明なエラー: " + Format(static_cast<int32>(result.error)));
        return;
    }
}

void LogFileOpenFailure()
{
    Logger::Write(LogLevel::Fail, u"MIDI ファイルのオープンに失敗しました。");
}

} // namespace

CMidi::CMidi() : CMidi([] { return pm::CreateSequencerOutput(); }, MakeSteadySequencerTimer())
{
}

// The timer must not be null: m_playback is initialized from *m_timer, which is why the class
// declares m_timer before it.
CMidi::CMidi(OutputMaker makeOutput, std::unique_ptr<SequencerTimer> timer)
    : m_makeOutput(std::move(makeOutput)), m_timer(std::move(timer))
{
}

CMidi::~CMidi()
{
    close();
}

bool CMidi::open()
{
    if (m_opened)
    {
        return true;
    }
    if (!m_output)
    {
        // Made once and kept over a close, so a later open uses the same object. An empty maker,
        // or one that returns null, counts as no device.
        m_output = m_makeOutput ? m_makeOutput() : nullptr;
    }
    const pm::MidiOpenResult result = m_output ? m_output->open() : pm::MidiOpenResult{pm::MidiOpenStatus::NoDevice};
    if (!result.opened())
    {
        LogOpenFailure(result);
        return false;
    }
    m_opened = true;
    m_playback.output = m_output.get();
    return true;
}

void CMidi::unload()
{
    if (m_thread.joinable())
    {
        // Ended before the pause is lifted, so a parked thread never plays on.
        m_playback.playing = false;
        m_playback.pauseRequested = false;
        m_timer->wake();
        m_thread.join();
        // Sent from this thread, now that the sequencer's has ended, and while the output is still
        // open: close calls unload before it closes the output.
        MidiSequencer::AllNotesOff(*m_output);
    }
    // The list lies in the heap released next, so the pointer to it goes first.
    m_playback.sequence = nullptr;
    m_heap.reset();
    m_playback.volume = 1.0;
    m_playback.speed = 1.0;
    m_playback.position = 0.0;
    m_playback.transpose = 0.0;
    m_playback.division = 0;
    m_length = 0.0;
    for (Array<MidiNote>& list : m_notes)
    {
        list.clear();
    }
    m_loaded = false;
}

bool CMidi::parseFile(const FilePath& path)
{
    BinaryReader reader;
    if (!reader.open(path))
    {
        LogFileOpenFailure();
        return false;
    }
    return parseFile(reader);
}

bool CMidi::parseFile(IReader& reader)
{
    const int64 size = reader.isOpened() ? reader.size() : -1;
    if (size < 0)
    {
        LogFileOpenFailure();
        return false;
    }
    try
    {
        Array<uint8> bytes(static_cast<std::size_t>(size));
        // A short read keeps just the bytes that came, and a negative result keeps none; the
        // parser then refuses the empty file.
        bytes.resize(static_cast<std::size_t>(std::max<int64>(0, reader.read(bytes.data(), 0, size))));
        m_heap = std::make_unique<std::pmr::monotonic_buffer_resource>(HeapStartBytes);
        MidiFileContents contents;
        if (!MidiFileReader(bytes, *m_heap).parseFile(contents))
        {
            m_heap.reset();
            return false;
        }
        // The events' data was copied into m_heap, so the sequence outlives the local bytes.
        m_playback.sequence = contents.sequence;
        m_playback.division = contents.division;
        m_length = contents.length;
        m_notes = std::move(contents.notes);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        m_heap.reset();
        return false;
    }
}

void CMidi::markLoaded()
{
    m_loaded = true;
    m_playback.tempo = MidiTiming::DefaultTempo;
    m_playback.volume = 1.0;
    m_playback.speed = 1.0;
    // The first pass of the thread sends every channel's volume.
    m_playback.volumeChanged = true;
    m_playback.transpose = 0.0;
    m_playback.position = 0.0;
}

bool CMidi::load(const FilePath& path)
{
    unload();
    if (!open() || !parseFile(path))
    {
        return false;
    }
    markLoaded();
    return true;
}

bool CMidi::load(IReader& reader)
{
    unload();
    if (!open() || !parseFile(reader))
    {
        return false;
    }
    markLoaded();
    return true;
}

bool CMidi::play(bool loop)
{
    if (m_thread.joinable())
    {
        if (!m_playback.pauseRequested.load())
        {
            return false;
        }
        uint64 exits = 0;
        {
            // The count is taken before the pause is lifted. Read later, it could already include
            // this exit, and the wait below would then last until another one.
            std::lock_guard lock(m_playback.parkMutex);
            exits = m_playback.parkExits;
        }
        // A parked thread gets ResumeOnce where a new one gets PlayOnce. The command is stored
        // before the pause is lifted, so the thread finds it on leaving its park.
        m_playback.command = loop ? PlayLooped : ResumeOnce;
        m_playback.pauseRequested = false;
        m_timer->wake();
        // Counted, not read as a flag: the thread may park again at once.
        std::unique_lock lock(m_playback.parkMutex);
        m_playback.parkChanged.wait(lock, [&] { return m_playback.parkExits != exits; });
        return true;
    }
    if (!m_loaded)
    {
        return false;
    }
    // Set before the thread exists, since false is what unload uses to end it; taken back if the
    // thread cannot be started.
    m_playback.playing = true;
    m_playback.command = loop ? PlayLooped : PlayOnce;
    try
    {
        m_thread = std::thread([this] { MidiSequencer(m_playback).run(); });
    }
    catch (const std::system_error&)
    {
        m_playback.playing = false;
        return false;
    }
    return true;
}

void CMidi::requestPause()
{
    if (!m_thread.joinable())
    {
        return;
    }
    m_playback.pauseRequested = true;
    m_timer->wake();
    // A thread that is parked already satisfies the condition, so a second pause returns without
    // waiting.
    std::unique_lock lock(m_playback.parkMutex);
    m_playback.parkChanged.wait(lock, [&] { return m_playback.parked; });
}

void CMidi::pause()
{
    requestPause();
}

void CMidi::stop()
{
    requestPause();
    if (m_thread.joinable())
    {
        // Parked now, so the thread cannot move it again.
        m_playback.position = 0.0;
    }
}

void CMidi::close()
{
    unload();
    if (m_opened)
    {
        m_output->close();
    }
    m_opened = false;
    m_playback.output = nullptr;
}

// A NaN is no setting at all and is ignored by each setter.
void CMidi::setVolume(double volume)
{
    if (std::isnan(volume))
    {
        return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    // Setting the same volume again raises no flag. A new one is stored before its flag, so
    // whoever sees the flag finds the new value.
    if (volume != m_playback.volume.load())
    {
        m_playback.volume = volume;
        m_playback.volumeChanged = true;
    }
}

void CMidi::setSpeed(double speed)
{
    if (!std::isnan(speed))
    {
        m_playback.speed = std::clamp(speed, 0.1, 10.0);
        // A delay under way is measured again at the new speed.
        m_timer->wake();
    }
}

void CMidi::setTranspose(double semitones)
{
    if (!std::isnan(semitones))
    {
        m_playback.transpose = std::clamp(semitones, -12.0, 12.0);
    }
}

void CMidi::setPosition(double microseconds)
{
    if (!std::isnan(microseconds))
    {
        m_playback.position = microseconds;
    }
}

double CMidi::getClock()
{
    return m_playback.clock.microseconds(m_timer->nanoseconds());
}

bool CMidi::sendMessage(const Array<uint8>& bytes)
{
    // The output is opened before the other conditions are looked at, so even a message refused
    // here may open it.
    if (!open() || m_loaded || bytes.empty())
    {
        return false;
    }
    if (bytes.front() == 0xF0)
    {
        return m_output->sendSysex(bytes);
    }
    if (bytes.size() > 3)
    {
        return false;
    }
    uint32 message = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // The status goes into the lowest byte: 0x90, 0x3C, 0x64 become 0x643C90.
        message |= uint32{bytes[i]} << (8 * i);
    }
    return m_output->sendShort(message);
}

} // namespace sorv
