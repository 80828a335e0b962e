#pragma once
// Standard MIDI File bytes for tests, put together piece by piece.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <initializer_list>

namespace sorv::test::midi {

using Bytes = Array<uint8>;

inline void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

inline Bytes BigEndian(uint32 value, int bytes)
{
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i)
    {
        out.push_back(static_cast<uint8>(value >> (8 * i)));
    }
    return out;
}

// The shortest variable-length quantity of the value.
inline Bytes VarLen(uint32 value)
{
    Bytes out{static_cast<uint8>(value & 0x7F)};
    while (value >>= 7)
    {
        out.insert(out.begin(), static_cast<uint8>(0x80 | (value & 0x7F)));
    }
    return out;
}

// A delta and the bytes of one event.
inline Bytes Event(uint32 delta, std::initializer_list<uint8> bytes)
{
    Bytes out = VarLen(delta);
    // Room first: GCC 12 at -O3 takes growing a one-byte vector in place for
    // a write past its end.
    out.reserve(out.size() + bytes.size());
    out.insert(out.end(), bytes);
    return out;
}

inline Bytes EndOfTrack(uint32 delta = 0)
{
    return Event(delta, {0xFF, 0x2F, 0x00});
}

inline Bytes Tempo(uint32 delta, uint32 microsecondsPerQuarter)
{
    Bytes out = Event(delta, {0xFF, 0x51, 0x03});
    Append(out, BigEndian(microsecondsPerQuarter, 3));
    return out;
}

inline Bytes Header(uint16 format, uint16 tracks, uint16 division, uint32 length = 6)
{
    Bytes out{'M', 'T', 'h', 'd'};
    Append(out, BigEndian(length, 4));
    Append(out, BigEndian(format, 2));
    Append(out, BigEndian(tracks, 2));
    Append(out, BigEndian(division, 2));
    return out;
}

// A chunk of the events as they are given (End of Track included or not).
inline Bytes Track(std::initializer_list<Bytes> events)
{
    Bytes body;
    for (const Bytes& e : events)
    {
        Append(body, e);
    }
    Bytes out{'M', 'T', 'r', 'k'};
    Append(out, BigEndian(static_cast<uint32>(body.size()), 4));
    Append(out, body);
    return out;
}

// A file of the tracks at the division.
inline Bytes File(uint16 format, uint16 division, std::initializer_list<Bytes> tracks)
{
    Bytes out = Header(format, static_cast<uint16>(tracks.size()), division);
    for (const Bytes& t : tracks)
    {
        Append(out, t);
    }
    return out;
}

} // namespace sorv::test::midi
