#pragma once
// Records every logged line while it lives, so a test can assert what was
// logged, whether or not an engine runs. Message-table lookups go to the
// recorder it replaced, else to the embedded table itself.

#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/Logger.hpp"

#include <mutex>
#include <set>
#include <vector>

namespace sorv::test {

struct LoggedLine
{
    LogLevel level;
    String text;
};

class LogCapture final : public ISorvantLogger
{
public:
    LogCapture() { m_previous = detail::SetActiveLogger(this); }
    ~LogCapture() override { detail::SetActiveLogger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool init() override { return true; }
    void write(LogLevel level, const String& text) override
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({level, text});
    }
    void writeRaw(const String& line) override { write(LogLevel::Info, line); }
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
    const char16_t* getMessage(uint32 index) override
    {
        return (m_previous ? *m_previous : detail::FallbackLogger()).getMessage(index);
    }

    std::vector<LoggedLine> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // True when some line at the level contains the text.
    bool contains(LogLevel level, StringView text) const
    {
        std::lock_guard lock(m_mutex);
        for (const LoggedLine& line : m_lines)
        {
            if (line.level == level && line.text.includes(text))
            {
                return true;
            }
        }
        return false;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    ISorvantLogger* m_previous = nullptr;
    mutable std::mutex m_mutex;
    std::vector<LoggedLine> m_lines;
    std::set<uint32> m_once;
};

} // namespace sorv::test
