#pragma once
// The INI dialect, apart from files: lines in, sorted entries or the first
// syntax error out.
//
// Each line is trimmed; blank lines and lines starting with ";" or "#" are
// skipped (comments are whole lines only). "[name]" opens a section (text
// after the first "]" is ignored); any other line is "key = value", split at
// the first "=", both sides trimmed, the value kept as it is otherwise.
// Entries are addressed as section name, ".", key name, or the bare key name
// outside any section. Names are case-sensitive.

#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

#include <functional>

namespace sorv {

struct INIEntry
{
    String key;
    String value;
};

enum class INISyntaxError
{
    None,
    UnmatchedBracket,
    DuplicateSectionName,
    EqualsNotFound,
    KeyExpected,
    DuplicateKeyName,
    LineTooLong,
};

// A line longer than this many code units is an error, never a value: a
// settings file has no use for megabytes on one line.
constexpr std::size_t INIMaxLineLength = std::size_t(1) << 20;

struct INIParseResult
{
    // Sorted by key (ordinal order of the code units) when the parse
    // succeeded; empty after an error.
    Array<INIEntry> entries;
    INISyntaxError error = INISyntaxError::None;
    // 1-based, counting blank and comment lines.
    uint32 errorLine = 0;
};

// readLine gives the next line and answers false after the last one.
INIParseResult ParseINI(const std::function<bool(String& line)>& readLine);

} // namespace sorv
