#pragma once
// The logging functions the whole system uses.

#include "engine/core/Format.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantLogger;

namespace Logger {

void Write(LogLevel level, const String& text);
void Write(LogLevel level, const char16_t* text);
void WriteRaw(const String& line);
void WriteOnce(LogLevel level, uint32 id, const String& text);
const char16_t* GetMessage(uint32 index);

// A message-table line with its arguments. The line is a format text, so a
// line without placeholders still turns "{{" into "{"; a line that does not
// match its arguments is written as it stands, never thrown.
template <class... Args> void WriteMessage(LogLevel level, uint32 index, const Args&... args)
{
    Write(level, FormatWithSafely(GetMessage(index), args...));
}

} // namespace Logger

namespace detail {

// The logger the functions above write to: an installed one (tests install
// a recorder), else the engine's logger component, else, without an engine,
// a fallback that copies lines to standard error and serves the embedded
// message table.
ISorvantLogger& ActiveLogger();
// The fallback alone.
ISorvantLogger& FallbackLogger();
// Installs a logger (null restores the fallback); returns the previous one.
ISorvantLogger* SetActiveLogger(ISorvantLogger* logger);

} // namespace detail

} // namespace sorv
