#pragma once
// The library's own log lines, handed to one sink of the caller's. The sink
// is called on whichever thread the library logs from, with finished text
// (never a format string); it must be safe to call from any thread.

namespace sorv::platform::media {

using LogSink = void (*)(const char* line);

// Replaces the sink; null drops the lines.
void RouteLog(LogSink sink);

} // namespace sorv::platform::media
