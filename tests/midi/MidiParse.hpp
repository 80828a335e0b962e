#pragma once
// A MIDI file read from bytes with the component's reader, with the
// largest allocation its heap asked of the system.

#include "engine/midi/MidiFileReader.hpp"
#include "tests/support/MidiFileBytes.hpp"

#include <algorithm>
#include <memory_resource>
#include <vector>

namespace sorv::test {

// The system's heap, remembering its largest request.
class LargestRequest final : public std::pmr::memory_resource
{
public:
    std::size_t largest = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        largest = std::max(largest, bytes);
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

struct ParsedMidi
{
    LargestRequest system;
    std::pmr::monotonic_buffer_resource heap{4096, &system};
    MidiFileContents contents;
    bool ok = false;

    explicit ParsedMidi(const midi::Bytes& bytes) { ok = MidiFileReader(bytes, heap).parseFile(contents); }
    ParsedMidi(const ParsedMidi&) = delete;
    ParsedMidi& operator=(const ParsedMidi&) = delete;

    std::vector<const MidiEvent*> events() const
    {
        std::vector<const MidiEvent*> list;
        for (const MidiEvent* e = contents.sequence; e; e = e->next)
        {
            list.push_back(e);
        }
        return list;
    }
};

} // namespace sorv::test
