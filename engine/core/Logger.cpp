/*
 * Routes the free logging functions to one logger, chosen anew at each call: an installed one
 * first, then the engine's component, then a fallback that writes UTF-8 lines to standard error.
 * The fallback also serves the embedded message table, so message texts can be looked up before an
 * engine exists. The installed pointer is atomic but not owned here, so whoever installs a logger
 * must keep it alive while calls can still reach it.
 */
#include "engine/core/Logger.hpp"

#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/MessageTable.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "platform/system/EmbeddedResources.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace sorv {

namespace {

constexpr uint32 MessageTableResource = 64000;

// The tags stand in the order of the level values; a value outside 0 to 6 gives "[?]" instead of
// an index past the array.
const char* LevelTag(LogLevel level)
{
    static constexpr const char* tags[] = {"[error]", "[fail]", "[warning]", "[script]", "[app]", "[info]", "[debug]"};
    const auto index = static_cast<int32>(level);
    return (index >= 0 && index < 7) ? tags[index] : "[?]";
}

// Serves the embedded message table and copies lines to standard error,
// for the time before (and without) the engine's logger component.
class StandardErrorLogger final : public ISorvantLogger
{
public:
    StandardErrorLogger()
    {
        // The table is filled only in this constructor, so getMessage can read it without the
        // mutex. Without the resource it stays empty and getMessage answers an empty text.
        if (const platform::EmbeddedResource* resource = platform::FindEmbeddedResource(MessageTableResource))
        {
            const std::string_view bytes(reinterpret_cast<const char*>(resource->data), resource->size);
            for (const String& line : SplitUTF16LELines(bytes))
            {
                m_table.addLine(line);
            }
            m_table.finish();
        }
    }

    bool init() override { return true; }

    void write(LogLevel level, const String& text) override
    {
        std::lock_guard lock(m_mutex);
        std::fprintf(stderr, "%s%s\n", LevelTag(level), ToUTF8(text).c_str());
    }

    void writeRaw(const String& line) override
    {
        std::lock_guard lock(m_mutex);
        std::fprintf(stderr, "%s\n", ToUTF8(line).c_str());
    }

    // The id alone decides: a later text with the same id is dropped, even at another level. The
    // inner scope must end before write() runs, because write() locks the same non-recursive
    // mutex.
    void writeOnce(LogLevel level, const String& text, uint32 id) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_once.insert(id).second)
            {
                return;
            }
        }
        write(level, text);
    }

    const char16_t* getMessage(uint32 index) override { return m_table.line(index); }

private:
    MessageTable m_table;
    std::mutex m_mutex;
    std::set<uint32> m_once;
};

std::atomic<ISorvantLogger*> g_activeLogger{nullptr};

} // namespace

namespace detail {

ISorvantLogger& FallbackLogger()
{
    // Built on first use, so the message table is not loaded while another logger serves the
    // calls.
    static StandardErrorLogger fallback;
    return fallback;
}

ISorvantLogger& ActiveLogger()
{
    if (ISorvantLogger* logger = g_activeLogger.load(std::memory_order_acquire))
    {
        return *logger;
    }
    if (ISorvantLogger* logger = SorvantEngine::GetLogger())
    {
        return *logger;
    }
    return FallbackLogger();
}

ISorvantLogger* SetActiveLogger(ISorvantLogger* logger)
{
    return g_activeLogger.exchange(logger, std::memory_order_acq_rel);
}

} // namespace detail

namespace Logger {

void Write(LogLevel level, const String& text)
{
    detail::ActiveLogger().write(level, text);
}
void Write(LogLevel level, const char16_t* text)
{
    Write(level, String(text));
}
void WriteRaw(const String& line)
{
    detail::ActiveLogger().writeRaw(line);
}
void WriteOnce(LogLevel level, uint32 id, const String& text)
{
    detail::ActiveLogger().writeOnce(level, text, id);
}
const char16_t* GetMessage(uint32 index)
{
    return detail::ActiveLogger().getMessage(index);
}

} // namespace Logger

} // namespace sorv
