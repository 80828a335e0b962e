/*
 * Installs a callback in FFmpeg's logger that turns each message into a finished line without its
 * line ending and passes it to the sink. The sink sits in an atomic, so it can be swapped while
 * other threads log.
 */
#include "platform/media/MediaLog.hpp"

extern "C"
{
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdarg>
#include <cstring>

namespace sorv::platform::media {

namespace {

std::atomic<LogSink> g_sink{nullptr};

void Forward(void* object, int level, const char* format, va_list arguments)
{
    const LogSink sink = g_sink.load();
    if (!sink || level > av_log_get_level())
    {
        return;
    }
    char line[1024];
    int prefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof(line), &prefix);
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
    {
        line[--length] = '\0';
    }
    if (length > 0)
    {
        sink(line);
    }
}

} // namespace

void RouteLog(LogSink sink)
{
    // Stored before the callback is installed, so the first forwarded line finds it.
    g_sink.store(sink);
    av_log_set_level(AV_LOG_INFO);
    av_log_set_callback(Forward);
}

} // namespace sorv::platform::media
