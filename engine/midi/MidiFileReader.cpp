/*
 * Turns the bytes of a Standard MIDI File into one list of events in the given heap, with its
 * length and the notes of each channel. parseFile checks the header, then has readTrack find each
 * track chunk and readEvents link its events until the End of Track. The lists are merged by time
 * unless the format is 0, and buildNotes walks the result once for notes and length. All reads
 * share m_position and stop at m_chunkEnd, which therefore has to be set before each chunk. A
 * failure frees nothing, since whatever was allocated goes with the heap.
 */
#include "engine/midi/MidiFileReader.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/midi/MidiTiming.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <queue>
#include <vector>

namespace sorv {

namespace {

constexpr uint8 SysexStatus = 0xF0;
constexpr uint8 EscapeStatus = 0xF7;
constexpr uint8 MetaStatus = 0xFF;
constexpr uint8 EndOfTrack = 0x2F;
constexpr uint8 TempoMeta = 0x51;
// Velocities below this close a note, as a Note Off does.
constexpr uint8 SoundingVelocity = 16;

constexpr int AnyLength = -1;
constexpr int NotAccepted = -2;

// The meta types a track may hold and the data length each must have.
int MetaLengthRule(uint8 type)
{
    switch (type)
    {
    case 0x00:
        return 2;
    case 0x20:
    case 0x21:
        return 1;
    case EndOfTrack:
        return 0;
    case TempoMeta:
        return 3;
    case 0x54:
        return 5;
    case 0x58:
        return 4;
    case 0x59:
        return 2;
    case 0x7F:
        return AnyLength;
    default:
        // Types 0x01 to 0x09 may have any length; a type without a rule makes its track invalid,
        // and with it the whole file.
        return type >= 0x01 && type <= 0x09 ? AnyLength : NotAccepted;
    }
}

// The array of 5 holds the four letters and the closing zero, which is not compared. The size is
// tested first because a file may end within the name.
bool Matches(std::span<const uint8> bytes, const char (&name)[5])
{
    return bytes.size() == 4 && std::memcmp(bytes.data(), name, 4) == 0;
}

// Milliseconds of song time as the note lists hold them; a song longer than
// the int32 range stays at its end instead of wrapping.
int32 Milliseconds(double value)
{
    constexpr double Lowest = std::numeric_limits<int32>::min();
    constexpr double Highest = std::numeric_limits<int32>::max();
    // Clamped while still a double, since converting a value outside the int32 range would be
    // undefined.
    return static_cast<int32>(std::clamp(std::trunc(value), Lowest, Highest));
}

} // namespace

MidiFileReader::MidiFileReader(std::span<const uint8> file, std::pmr::memory_resource& heap)
    : m_position(file.data()), m_fileEnd(file.data() + file.size()), m_chunkEnd(m_fileEnd), m_heap(heap)
{
}

std::optional<uint8> MidiFileReader::readByte()
{
    if (m_position >= m_chunkEnd)
    {
        return std::nullopt;
    }
    return *m_position++;
}

std::optional<uint32> MidiFileReader::readBigEndian(int bytes)
{
    // Tested before the first byte is taken, so a failed read leaves m_position where it was.
    if (m_chunkEnd - m_position < bytes)
    {
        return std::nullopt;
    }
    uint32 value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        value = (value << 8) | *m_position++;
    }
    return value;
}

std::optional<uint32> MidiFileReader::readVarLen()
{
    uint32 value = 0;
    // Seven bits a byte, highest first: 0x81 0x48 gives 1 × 128 + 72 = 200. The fourth byte ends
    // the number even if its top bit is set, so the largest value is 0x0FFFFFFF.
    for (int i = 0; i < 4; ++i)
    {
        const std::optional<uint8> byte = readByte();
        if (!byte)
        {
            return std::nullopt;
        }
        value = (value << 7) + (*byte & 0x7F);
        if (!(*byte & 0x80))
        {
            break;
        }
    }
    return value;
}

std::optional<uint8*> MidiFileReader::readData(uint32 length, uint32 prefix)
{
    // Compared with what is left of the chunk before anything is allocated, so a length the file
    // does not back up cannot claim memory.
    if (static_cast<std::size_t>(m_chunkEnd - m_position) < length)
    {
        return std::nullopt;
    }
    const std::size_t total = std::size_t{length} + prefix;
    if (total == 0)
    {
        // An empty optional means failure; this is a success that holds a null pointer, for an
        // event without data.
        return nullptr;
    }
    auto* data = static_cast<uint8*>(m_heap.allocate(total, 1));
    // The first prefix bytes are left unset for the caller to fill.
    std::memcpy(data + prefix, m_position, length);
    m_position += length;
    return data;
}

MidiEvent* MidiFileReader::newEvent()
{
    // No destructor is ever run for it: an event holds plain values and pointers, and its memory
    // goes back with the heap.
    return new (m_heap.allocate(sizeof(MidiEvent), alignof(MidiEvent))) MidiEvent{};
}

bool MidiFileReader::readMeta(MidiEvent& event)
{
    const std::optional<uint8> type = readByte();
    if (!type)
    {
        return false;
    }
    event.metaType = *type;
    const int rule = MetaLengthRule(*type);
    if (rule == NotAccepted)
    {
        Logger::Write(LogLevel::Warning, u"MIDI ファイルに不正なメタイベントがあります。");
        return false;
    }
    const std::optional<uint32> length = readVarLen();
    if (!length)
    {
        return false;
    }
    if (rule != AnyLength && *length != static_cast<uint32>(rule))
    {
        Logger::Write(LogLevel::Warning, u"MIDI ファイルの固定長メタイベントのデータ長が不正です。");
        return false;
    }
    const std::optional<uint8*> data = readData(*length, 0);
    if (!data)
    {
        return false;
    }
    event.length = *length;
    event.data = *data;
    return true;
}

std::optional<uint32> MidiFileReader::findTrackChunk()
{
    // The end of the previous track would otherwise still stop readBigEndian in the next chunk's
    // header.
    m_chunkEnd = m_fileEnd;
    for (;;)
    {
        // Four bytes of name and four of length. Having both is what lets the result of
        // readBigEndian below be used without a test.
        if (m_fileEnd - m_position < 8)
        {
            return std::nullopt;
        }
        const std::span<const uint8> name(m_position, 4);
        m_position += 4;
        const uint32 length = *readBigEndian(4);
        if (Matches(name, "MTrk"))
        {
            return length;
        }
        // A chunk of a type the reader does not know is passed over whole.
        if (static_cast<std::size_t>(m_fileEnd - m_position) < length)
        {
            return std::nullopt;
        }
        m_position += length;
    }
}

MidiFileReader::TrackRead MidiFileReader::readTrack(MidiEvent*& first)
{
    const std::optional<uint32> chunkLength = findTrackChunk();
    if (!chunkLength)
    {
        return TrackRead::NoMoreTracks;
    }
    // With 100 bytes left, a length of 100 fits and ends the chunk there; with 101 the events may
    // run to the end of the file.
    const bool lengthFits = *chunkLength <= static_cast<std::size_t>(m_fileEnd - m_position);
    m_chunkEnd = lengthFits ? m_position + *chunkLength : m_fileEnd;
    if (!readEvents(first))
    {
        return TrackRead::Invalid;
    }
    // Bytes after the End of Track inside the chunk are not the track's. A
    // length running past the end of the file is wrong: the next chunk is
    // then read from the byte after the End of Track.
    if (lengthFits)
    {
        m_position = m_chunkEnd;
    }
    return TrackRead::Read;
}

bool MidiFileReader::readEvents(MidiEvent*& first)
{
    first = nullptr;
    MidiEvent* last = nullptr;
    uint8 runningStatus = 0;
    for (;;)
    {
        // Linked before it is read, so on a failure the list ends in a partly filled event; the
        // caller then drops the whole list.
        MidiEvent* event = newEvent();
        (last ? last->next : first) = event;
        last = event;
        const std::optional<uint32> delta = readVarLen();
        const std::optional<uint8> byte = delta ? readByte() : std::nullopt;
        if (!byte)
        {
            return false;
        }
        event->delta = *delta;
        uint8 status = *byte;
        // After 0x90 0x3C 0x64, the bytes 0x00 0x40 0x64 are a second Note On: delta 0, then 0x40,
        // which has no top bit, so the status stays 0x90 and 0x40 is read again as data1.
        if (!(status & 0x80))
        {
            // Running status: the byte is the first data byte.
            status = runningStatus;
            --m_position;
        }
        // Still without the top bit when the first event of a track brings no status, because
        // runningStatus starts at 0.
        if (!(status & 0x80))
        {
            Logger::Write(LogLevel::Warning, u"MIDI ファイルのステータスバイトが不正です。");
            return false;
        }
        event->status = status;
        runningStatus = status;

        switch (status & 0xF0)
        {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xB0:
        case 0xE0:
        {
            const std::optional<uint8> data1 = readByte();
            const std::optional<uint8> data2 = data1 ? readByte() : std::nullopt;
            if (!data2)
            {
                return false;
            }
            event->data1 = *data1;
            event->data2 = *data2;
            break;
        }
        case 0xC0:
        case 0xD0:
        {
            const std::optional<uint8> data1 = readByte();
            if (!data1)
            {
                return false;
            }
            event->data1 = *data1;
            break;
        }
        default:
            if (status == SysexStatus || status == EscapeStatus)
            {
                // A system exclusive event keeps its 0xF0 before its bytes;
                // an escape's bytes are sent as they stand.
                const uint32 prefix = status == SysexStatus ? 1 : 0;
                const std::optional<uint32> length = readVarLen();
                const std::optional<uint8*> data = length ? readData(*length, prefix) : std::nullopt;
                if (!data)
                {
                    return false;
                }
                // A system exclusive event of length 5 thus has 6 bytes at data.
                event->length = *length + prefix;
                event->data = *data;
                if (prefix)
                {
                    // The prefix makes readData allocate at least one byte, so data is not null
                    // here even for a length of 0.
                    event->data[0] = SysexStatus;
                }
            }
            else if (status == MetaStatus)
            {
                if (!readMeta(*event))
                {
                    return false;
                }
                // The one way to succeed: a chunk that runs out first is invalid. Each track read
                // therefore has at least one event, and its last is the End of Track.
                if (event->metaType == EndOfTrack)
                {
                    return true;
                }
            }
            // Other system messages carry no data here.
            break;
        }
    }
}

MidiEvent* MidiFileReader::mergeTracks(std::span<MidiEvent* const> tracks)
{
    // The next event of each track at its absolute tick (unsigned, so it
    // wraps as the tracks' own times do), lowest time and track first.
    using Next = std::pair<uint32, std::size_t>;
    std::priority_queue<Next, std::vector<Next>, std::greater<>> next;
    std::vector<MidiEvent*> cursors(tracks.begin(), tracks.end());
    for (std::size_t i = 0; i < cursors.size(); ++i)
    {
        // A track's last event, its End of Track, is never taken.
        if (cursors[i] && cursors[i]->next)
        {
            next.push({cursors[i]->delta, i});
        }
    }
    MidiEvent* first = nullptr;
    MidiEvent* last = nullptr;
    uint32 previous = 0;
    // A track has at most one entry in the queue, and its next event goes in once the current one
    // is taken; that keeps the order within a track, even for equal times.
    while (!next.empty())
    {
        const auto [time, track] = next.top();
        next.pop();
        MidiEvent* event = cursors[track];
        // Kept before next is cut: the events are not copied but linked anew, so the tracks' own
        // lists are used up by the merge.
        MidiEvent* following = event->next;
        // Events at ticks 0 and 96 in one track and 48 in another come out with deltas 0, 48 and
        // 48.
        event->delta = time - previous;
        event->next = nullptr;
        previous = time;
        (last ? last->next : first) = event;
        last = event;
        cursors[track] = following;
        // Only events with a successor enter the queue, so following is not null; when it has none
        // itself, it is the End of Track and the track is done.
        if (following->next)
        {
            next.push({time + following->delta, track});
        }
    }
    return first;
}

double MidiFileReader::buildNotes(const MidiEvent* sequence, uint16 division, MidiNoteLists& notes)
{
    for (Array<MidiNote>& list : notes)
    {
        list.clear();
    }
    constexpr int32 Closed = -1;
    std::array<std::array<int32, 128>, MidiChannels> openStart;
    for (auto& channel : openStart)
    {
        channel.fill(Closed);
    }
    uint32 tempo = MidiTiming::DefaultTempo;
    double t = 0.0;
    for (const MidiEvent* e = sequence; e; e = e->next)
    {
        // The delta is counted at the tempo before this event, so a tempo change acts from its own
        // position onwards.
        t += MidiTiming::TicksToMicroseconds(e->delta, tempo, division);
        if (e->status == MetaStatus)
        {
            if (e->metaType == TempoMeta && e->length == 3)
            {
                // Microseconds per quarter note, high byte first: 0x07 0xA1 0x20 is 500000.
                tempo = (uint32{e->data[0]} << 16) | (uint32{e->data[1]} << 8) | e->data[2];
            }
            continue;
        }
        const uint8 kind = e->status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
        {
            continue;
        }
        const int channel = e->status & 0x0F;
        const int note = e->data1 & 0x7F;
        int32& start = openStart[channel][note];
        if (kind == 0x90 && e->data2 >= SoundingVelocity)
        {
            // A second Note On for a sounding note does not restart it; the note runs from the
            // first one to the next close. One that is not closed by the end of the sequence is
            // not listed.
            if (start == Closed)
            {
                start = Milliseconds(t / 1000.0);
            }
        }
        else if (start != Closed)
        {
            // The length is measured from the start as stored, already truncated: from 1000.7 ms
            // to 1500.2 ms gives start 1000 and length 500, so that start plus length is the
            // truncated end.
            notes[channel].push_back({note, start, Milliseconds(t / 1000.0 - start)});
            start = Closed;
        }
    }
    for (Array<MidiNote>& list : notes)
    {
        // Notes were added in the order they closed, so a long note stands after shorter ones that
        // began later.
        std::sort(list.begin(), list.end(),
                  [](const MidiNote& a, const MidiNote& b)
                  { return a.start != b.start ? a.start < b.start : a.note < b.note; });
    }
    return t;
}

bool MidiFileReader::parseFile(MidiFileContents& out)
{
    m_chunkEnd = m_fileEnd;
    // Fewer than four when the file is that short; Matches then refuses the name.
    const std::size_t nameBytes = std::min<std::size_t>(4, static_cast<std::size_t>(m_fileEnd - m_position));
    const std::span<const uint8> name(m_position, nameBytes);
    m_position += nameBytes;
    if (!Matches(name, "MThd") || readBigEndian(4) != std::optional<uint32>(6))
    {
        return false;
    }
    const std::optional<uint32> format = readBigEndian(2);
    const std::optional<uint32> trackCount = readBigEndian(2);
    const std::optional<uint32> division = readBigEndian(2);
    // No time at all would make every delay infinite.
    if (!division || !MidiTiming::IsPlayable(static_cast<uint16>(*division)))
    {
        Logger::Write(LogLevel::Fail, u"MIDI ファイルの分解能が不正です。");
        return false;
    }
    // Heads are added as tracks are read, so a forged count costs nothing.
    std::pmr::vector<MidiEvent*> tracks(&m_heap);
    // A file with more tracks than its header says is read only up to that count; one with fewer
    // goes on with those found.
    while (tracks.size() < *trackCount)
    {
        MidiEvent* first = nullptr;
        const TrackRead read = readTrack(first);
        if (read == TrackRead::Invalid)
        {
            Logger::Write(LogLevel::Fail, u"MIDI ファイルに不正なトラックが存在します。");
            return false;
        }
        if (read == TrackRead::NoMoreTracks)
        {
            Logger::Write(LogLevel::Warning,
                          FormatWith(u"MIDI ファイルのヘッダーはトラックを {} 個としていますが、{} 個しかありません。"
                                     u"見つかったトラックだけを読みます。",
                                     *trackCount, tracks.size()));
            break;
        }
        tracks.push_back(first);
    }
    MidiEvent* sequence = nullptr;
    if (*format == 0)
    {
        // Further tracks of such a file are read but not played.
        sequence = tracks.empty() ? nullptr : tracks.front();
    }
    else
    {
        // The merged list has no End of Track events, so a silence before them does not count in
        // the length, whereas a format 0 sequence keeps its own and counts it.
        sequence = mergeTracks(tracks);
    }
    out.sequence = sequence;
    out.division = static_cast<uint16>(*division);
    out.length = buildNotes(sequence, out.division, out.notes);
    return true;
}

} // namespace sorv
