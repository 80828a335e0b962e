#pragma once
// The engine's message table: one text holding every line NUL-terminated,
// with an offset per line, so a lookup is an index and no copy.

#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class MessageTable
{
public:
    void reserve(std::size_t units) { m_text.reserve(units); }
    void addLine(StringView line);
    // Closes the table after the last line.
    void finish();

    std::size_t lineCount() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    // Line 0 for an index outside the table; an empty text before any line.
    const char16_t* line(uint32 index) const;

private:
    String m_text;
    Array<uint32> m_offsets;
};

// The lines of a UTF-16LE text with a byte-order mark, split at CR LF.
Array<String> SplitUTF16LELines(std::string_view bytes);

} // namespace sorv
