// Bytes of an unknown file through the MIDI component's reader: header,
// tracks, merge and note lists. What a load that succeeds promises: every
// event has its data, every status its top bit, and each channel's notes
// are sorted and inside the song.
#include "engine/midi/MidiFileReader.hpp"
#include "fuzz/QuietLogger.hpp"

#include <cmath>
#include <cstdlib>
#include <memory_resource>

namespace {

void CheckContents(const sorv::MidiFileContents& contents)
{
    for (const sorv::MidiEvent* e = contents.sequence; e; e = e->next)
    {
        if (!(e->status & 0x80) || (e->length > 0 && !e->data))
        {
            std::abort();
        }
    }
    if (!(contents.length >= 0.0) || std::isinf(contents.length))
    {
        std::abort();
    }
    for (const auto& notes : contents.notes)
    {
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            const sorv::MidiNote& n = notes[i];
            const bool ordered = i == 0 || notes[i - 1].start < n.start ||
                                 (notes[i - 1].start == n.start && notes[i - 1].note <= n.note);
            if (n.note < 0 || n.note > 127 || n.start < 0 || n.duration < 0 || !ordered)
            {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    std::pmr::monotonic_buffer_resource heap(4096);
    sorv::MidiFileContents contents;
    if (sorv::MidiFileReader({data, size}, heap).parseFile(contents))
    {
        CheckContents(contents);
    }
    return 0;
}
