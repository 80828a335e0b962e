#pragma once
// Drops the log lines of the code under test: bad input is logged on every
// run, and writing it out would only slow the fuzzer down.

#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/Logger.hpp"

namespace sorv::fuzz {

class QuietLogger final : public ISorvantLogger
{
public:
    QuietLogger() : m_table(&detail::ActiveLogger()) { detail::SetActiveLogger(this); }
    ~QuietLogger() override { detail::SetActiveLogger(m_table); }
    QuietLogger(const QuietLogger&) = delete;
    QuietLogger& operator=(const QuietLogger&) = delete;

    bool init() override { return true; }
    void write(LogLevel, const String&) override {}
    void writeRaw(const String&) override {}
    void writeOnce(LogLevel, const String&, uint32) override {}
    const char16_t* getMessage(uint32 index) override { return m_table->getMessage(index); }

private:
    ISorvantLogger* m_table;
};

} // namespace sorv::fuzz
