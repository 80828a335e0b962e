#pragma once
// The engine's "ANSI code page": CP932 (Shift_JIS with the vendor
// extensions), converted through iconv.

#include <string>
#include <string_view>

namespace sorv::platform {

// Undecodable bytes become U+FFFD.
std::u16string DecodeCP932(std::string_view bytes);
// Characters CP932 cannot hold become "?".
std::string EncodeCP932(std::u16string_view text);

} // namespace sorv::platform
