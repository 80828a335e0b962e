#pragma once
// Splits a command line written for the other platform's convention into
// its arguments, so that callers that pass one (a blank and a quoted path)
// start a program with the same arguments here.

#include "engine/core/String.hpp"

#include <vector>

namespace sorv {

// Blanks and tabs separate arguments; double quotes group; 2n backslashes
// before a quote give n backslashes and the quote groups, 2n+1 give n and a
// literal quote; a doubled quote inside a quoted part is a literal quote;
// other backslashes stay as they are.
std::vector<String> SplitWindowsCommandLine(StringView commandLine);

} // namespace sorv
