#pragma once
// One event of a loaded MIDI sequence, a node of a singly linked list whose
// nodes and data all live in the load's private heap.

#include "engine/core/Types.hpp"

namespace sorv {

struct MidiEvent
{
    // 0x80..0xEF channel messages, 0xF0 and 0xF7 system exclusive, 0xFF
    // meta events, other 0xFn system messages without data.
    uint8 status = 0;
    uint8 data1 = 0;
    uint8 data2 = 0; // 0 for messages with one data byte
    uint8 metaType = 0;
    // Bytes at data. A 0xF0 event's bytes begin with the 0xF0 itself.
    uint32 length = 0;
    uint8* data = nullptr;
    // Ticks since the previous event of the same list.
    uint32 delta = 0;
    MidiEvent* next = nullptr;
};

} // namespace sorv
