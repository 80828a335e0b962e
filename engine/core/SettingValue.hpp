#pragma once
// How the engine's registered settings read their integer texts: as the C
// library's strtol with base 0 did for a 32-bit long, so "0x10" is 16, "010"
// is 8, "2abc" is 2 and "4294967297" clamps to 2147483647.

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/String.hpp"

namespace sorv {

// False, value untouched, when no digit can be read.
[[nodiscard]] bool ReadSettingInt(StringView text, int32& value);

// A validator that stores an integer from min to max in the field. The
// value is compared as unsigned, so a negative number is refused.
SettingValidator UnsignedSettingInRange(uint32 min, uint32 max, int32& field);

// A validator that stores "true" or "false" (ParseBool) in the field.
SettingValidator BoolSetting(bool& field);

} // namespace sorv
