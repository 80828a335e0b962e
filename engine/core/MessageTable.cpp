/*
 * Packs message lines into one text with an offset for each, and splits UTF-16LE bytes into such
 * lines. Lines are added first and finish() comes last: its extra offset marks the end, and until
 * then the last line is not counted. Lines "ab" and "c" give offsets 0, 3 and 6.
 */
#include "engine/core/MessageTable.hpp"

namespace sorv {

void MessageTable::addLine(StringView line)
{
    m_offsets.push_back(static_cast<uint32>(m_text.size()));
    m_text.append(line);
    m_text.push_back(u'\0');
}

void MessageTable::finish()
{
    m_text.push_back(u'\0');
    m_offsets.push_back(static_cast<uint32>(m_text.size()));
}

const char16_t* MessageTable::line(uint32 index) const
{
    if (m_offsets.empty())
    {
        return u"";
    }
    if (index >= lineCount())
    {
        index = 0;
    }
    return m_text.data() + m_offsets[index];
}

Array<String> SplitUTF16LELines(std::string_view bytes)
{
    String text;
    text.reserve(bytes.size() / 2);
    std::size_t i = (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') ? 2 : 0;
    // Stops before an odd last byte, which is dropped.
    for (; i + 1 < bytes.size(); i += 2)
    {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    // CR LF becomes LF first, so a lone LF also ends a line.
    Array<String> lines = String(text.replaced(u"\r\n", u"\n")).split(u'\n');
    return lines;
}

} // namespace sorv
