#pragma once
// File-name patterns of the dialogs' filters ("*.txt", "*.jpg;*.jpeg",
// "*.*"). Letters match without regard to ASCII case, "*" matches any run of
// characters, "?" one character, and "*.*" every name, with a dot or not.

#include <string>
#include <string_view>

namespace sorv::platform::dialogs {

bool MatchesFilePatterns(std::string_view name, std::string_view patterns);

// The path with the first pattern's extension added when its file name has
// none ("chart" with "*.txt" gives "chart.txt"); unchanged when the name has
// an extension or the pattern names no single one ("*.*", "*").
std::string WithPatternExtension(const std::string& path, std::string_view patterns);

} // namespace sorv::platform::dialogs
