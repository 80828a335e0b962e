#pragma once
// The pieces of the HTML log page: header with style sheet, one paragraph
// per message classed by level, the closing credits, and the level filter.

#include "engine/core/LogLevel.hpp"
#include "engine/core/String.hpp"

namespace sorv::LogPage {

// Everything up to and including the page's heading; the title is escaped.
String Header(StringView title);

// The level's opening, the escaped text and "</p>" LF.
String Paragraph(LogLevel level, StringView text);

// An image entry: the level's opening, the thumbnail as a data URL of the
// type ("png" or "jpeg") with its size, the escaped text and "</p>" LF.
String ImageParagraph(LogLevel level, StringView type, StringView base64, int32 width, int32 height, StringView text);

// The credits block that closes the page, ending with "</html>".
StringView Footer();

// "[info]" and the like: the tag of a line copied to the debugger output.
StringView DebuggerTag(LogLevel level);

// Output level 0 lets levels Error to Script through, 1 also App and Info,
// any other value every level.
bool PassesFilter(int32 outputLevel, LogLevel level);

// True for the seven levels Error (0) to Debug (6).
bool IsValidLevel(LogLevel level);

} // namespace sorv::LogPage
