#pragma once
// The typefaces the engine carries: entry i is installed from the embedded
// archive "/" + (64600 + i) when the program embeds it, and its faces also
// answer to BuiltinFontFamilies[i].

#include "engine/core/FilePath.hpp"

#include <array>

namespace sorv {

inline constexpr uint32 BuiltinFontResourceBase = 64600;
inline constexpr std::size_t BuiltinFontCount = 8;

extern const std::array<const char16_t*, BuiltinFontCount> BuiltinFontFiles;
extern const std::array<const char16_t*, BuiltinFontCount> BuiltinFontFamilies;

// The installed file of entry i: the engine's data folder + "fonts/" + base
// name + ".ttf".
FilePath BuiltinFontPath(std::size_t index);

} // namespace sorv
