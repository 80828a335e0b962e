#pragma once
// The logger component's interface.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class Image;

class ISorvantLogger : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // The text with the image: a thumbnail on the page, an ASCII rendering
    // in the debugger copy. A logger that shows no images writes the text.
    virtual void writeImage(LogLevel level, const Image&, const String& text) { write(level, text); }
    virtual void write(LogLevel level, const String& text) = 0;
    // A line as it stands: no level, no filter, no escaping.
    virtual void writeRaw(const String& line) = 0;
    virtual void writeImageOnce(LogLevel level, const Image&, const String& text, uint32 id)
    {
        writeOnce(level, text, id);
    }
    // Writes only the first text logged under the id, from any component.
    virtual void writeOnce(LogLevel level, const String& text, uint32 id) = 0;
    // The message-table line, NUL-terminated; line 0 for an unknown index.
    virtual const char16_t* getMessage(uint32 index) = 0;
};

} // namespace sorv
