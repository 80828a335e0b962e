#pragma once
// The logger component's interface.

#include "engine/core/LogLevel.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantLogger
{
public:
    virtual ~ISorvantLogger() = default;
    virtual bool init() = 0;
    virtual void write(LogLevel level, const String& text) = 0;
    virtual void writeRaw(const String& line) = 0;
    virtual void writeOnce(LogLevel level, const String& text, uint32 id) = 0;
    // The message-table line, NUL-terminated; line 0 for an unknown index.
    virtual const char16_t* getMessage(uint32 index) = 0;
};

} // namespace sorv
