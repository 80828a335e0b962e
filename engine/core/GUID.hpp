#pragma once
// A 16-byte globally unique identifier in the layout that file formats
// store (RIFF WAVE_FORMAT_EXTENSIBLE sub-formats, for example).

#include "engine/core/Types.hpp"

#include <cstring>

namespace sorv {

struct GUID
{
    uint32 data1;
    uint16 data2;
    uint16 data3;
    uint8 data4[8];
};
static_assert(sizeof(GUID) == 16);

inline bool GUIDEquals(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

} // namespace sorv
