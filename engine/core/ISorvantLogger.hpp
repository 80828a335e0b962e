#pragma once
// The logger component's interface. The image entries (writeImage and
// writeImageOnce, between init and write and between writeRaw and
// writeOnce) need Image and join the interface with it.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantLogger : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual void write(LogLevel level, const String& text) = 0;
    // A line as it stands: no level, no filter, no escaping.
    virtual void writeRaw(const String& line) = 0;
    // Writes only the first text logged under the id, from any component.
    virtual void writeOnce(LogLevel level, const String& text, uint32 id) = 0;
    // The message-table line, NUL-terminated; line 0 for an unknown index.
    virtual const char16_t* getMessage(uint32 index) = 0;
};

} // namespace sorv
