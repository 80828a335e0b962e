#pragma once
// Splits the bytes of a text source into lines of UTF-16 text, one encoding
// at a time; the reading half of TextReader, kept apart from files so it
// can be driven from memory.
//
// Line ends: a line feed ends a line. In UTF-8 and UTF-16 a carriage return
// is dropped wherever it stands, and a character that decodes to U+0000 (or
// a stray UTF-8 continuation byte) ends the line as well. In the ANSI code
// page only the CR of a CR LF pair is dropped; a lone CR stays in the line.
// A last line without a line feed is returned; a source that ends with a
// line feed gives no empty line after it.

#include "engine/core/IReader.hpp"
#include "engine/core/String.hpp"
#include "engine/core/TextEncoding.hpp"

namespace sorv {

class TextLineDecoder
{
public:
    static constexpr int64 BlockSize = 65536;

    // Reads source from start up to the size it has now; the source must
    // outlive the decoder (or the next reset).
    void reset(IReader* source, TextEncoding encoding, int64 start);

    // True when every byte has been taken, or when the source ran dry before
    // the size it had at reset (a file that shrank).
    bool atEnd() const;
    // False, line untouched, at the end.
    [[nodiscard]] bool readLine(String& line);
    // Lines from now on keep at most `units` code units (in the ANSI code
    // page, at most twice that many bytes before decoding); the rest of a
    // longer line is read past and dropped, so one huge line costs no
    // memory.
    void setLineLimit(std::size_t units) { m_lineLimit = units; }

private:
    [[nodiscard]] bool refill();
    int nextByte();
    char32_t decodeUTF8Sequence(uint8 lead);
    void readUTF8Line(std::u16string& line);
    void readUTF16Line(std::u16string& line, bool bigEndian);
    void readANSILine(String& line);

    IReader* m_source = nullptr;
    TextEncoding m_encoding = TextEncoding::UTF8;
    // Slack past each: the wide steps of TextRuns read and write past
    // where a run ends.
    Array<uint8> m_buffer;
    std::u16string m_units;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int64 m_next = 0;
    int64 m_stop = 0;
    bool m_exhausted = true;
    std::size_t m_lineLimit = std::u16string::npos;
};

} // namespace sorv
