#pragma once
// The UTF-16 code units of UTF-8 text, as typed characters arrive at the
// window procedure. A malformed sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace sorv::platform::window {

std::u16string Utf16FromUtf8(std::string_view text);

} // namespace sorv::platform::window
