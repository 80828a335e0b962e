#pragma once
// The two settings of "Engine/config.ini" that pick the graphics adapter
// and the driver type.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <optional>

namespace sorv {

class INIReader;

struct AdapterSettings
{
    // "D3D11.uAdapterIndex": an index into the adapters sorted by video memory.
    std::optional<uint32> adapterIndex;
    // "D3D11.eDriverType" is exactly "WARP".
    bool wantWarp = false;
};

AdapterSettings ReadAdapterSettings(const INIReader& ini);

// An unsigned number as strtol reads it with base 0 (leading blanks and a
// sign allowed; "0x" hexadecimal, a leading "0" octal): nothing when no
// digit leads. Values outside 0..INT32_MAX (a negative number, an overflow)
// give a value no adapter list reaches.
std::optional<uint32> ParseUnsignedSetting(StringView text);

} // namespace sorv
