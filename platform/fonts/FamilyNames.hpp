#pragma once
// Family names compared as GDI compares face names: without regard to the
// case of the ASCII letters. Names are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorv::platform::fonts {

std::string FoldFamilyName(std::string_view name);
bool SameFamilyName(std::string_view a, std::string_view b);

// A name record of a font file: UTF-16 big-endian bytes as UTF-8 (a lone
// surrogate becomes U+FFFD).
std::string Utf8FromUtf16BE(const std::uint8_t* bytes, std::size_t length);

} // namespace sorv::platform::fonts
