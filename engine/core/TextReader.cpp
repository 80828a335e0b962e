#include "engine/core/TextReader.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/TextLineDecoder.hpp"

#include <optional>

namespace sorv {

namespace {

// Message-table line of the "-TextReader" section.
constexpr uint32 TextOpenFailedLine = 23;

// The length of a byte-order mark of the given encoding at the start.
int32 MarkLength(const IReader& source, TextEncoding encoding)
{
    uint8 head[3] = {};
    source.lookahead(head, 0, 3);
    switch (encoding)
    {
    case TextEncoding::UTF8:
        return (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) ? 3 : 0;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
        return ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)) ? 2 : 0;
    case TextEncoding::Default:
        break;
    }
    return 0;
}

} // namespace

// The ANSI code page is decoded here from CP932 bytes, like the other
// encodings through the byte reader, so embedded resources read in it too.
class TextReader::CTextReader
{
public:
    BinaryReader source;
    TextLineDecoder decoder;
    FilePath path;
    mutable std::optional<FilePath> fullPath;
    bool opened = false;

    void close()
    {
        source.close();
        decoder.reset(nullptr, TextEncoding::UTF8, 0);
        path.clear();
        fullPath.reset();
        opened = false;
    }

    bool open(const FilePath& newPath, std::optional<TextEncoding> given)
    {
        close();
        if (!source.open(newPath))
        {
            Logger::WriteMessage(LogLevel::Fail, TextOpenFailedLine, newPath);
            return false;
        }
        int32 markLength = 0;
        TextEncoding encoding;
        if (given)
        {
            encoding = *given;
            markLength = MarkLength(source, encoding);
        }
        else
        {
            encoding = DetectTextEncoding(source, markLength);
        }
        decoder.reset(&source, encoding, markLength);
        path = newPath;
        opened = true;
        return true;
    }
};

TextReader::TextReader() : m_impl(std::make_shared<CTextReader>())
{
}

TextReader::TextReader(const FilePath& path) : TextReader()
{
    // The object tells through isOpened().
    static_cast<void>(open(path));
}

TextReader::TextReader(const FilePath& path, TextEncoding encoding) : TextReader()
{
    // The object tells through isOpened().
    static_cast<void>(open(path, encoding));
}

bool TextReader::open(const FilePath& path)
{
    return m_impl->open(path, std::nullopt);
}

bool TextReader::open(const FilePath& path, TextEncoding encoding)
{
    return m_impl->open(path, encoding);
}

void TextReader::close()
{
    m_impl->close();
}

bool TextReader::isOpened() const
{
    return m_impl->opened;
}

bool TextReader::readLine(String& line)
{
    return m_impl->opened && m_impl->decoder.readLine(line);
}

void TextReader::setLineLimit(std::size_t units)
{
    m_impl->decoder.setLineLimit(units);
}

FilePath TextReader::fullPath() const
{
    if (!m_impl->fullPath)
    {
        m_impl->fullPath = FileSystem::FullPath(m_impl->path);
    }
    return *m_impl->fullPath;
}

} // namespace sorv
