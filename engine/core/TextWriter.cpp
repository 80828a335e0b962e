/*
 * Encodes UTF-16 text into the bytes of one encoding and passes them to a BinaryWriter. Both live
 * in a shared state object, so copies of a TextWriter act on the same file. open() settles the
 * encoding, and every later write() encodes its text with it, independently of the writes before.
 * Writing while nothing is open does nothing and reports nothing.
 */
#include "engine/core/TextWriter.hpp"

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

// Message-table line of the "-TextWriter" section.
constexpr uint32 TextWriterOpenFailedLine = 27;

std::string_view ByteOrderMark(TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncoding::UTF8:
        return "\xEF\xBB\xBF";
    case TextEncoding::UTF16LE:
        return "\xFF\xFE";
    case TextEncoding::UTF16BE:
        return "\xFE\xFF";
    case TextEncoding::Default:
        break;
    }
    return {};
}

std::string Encoded(StringView text, TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncoding::Default:
    {
        const std::string ansi = ToANSI(text);
        std::string bytes;
        bytes.reserve(ansi.size() + ansi.size() / 16);
        for (std::size_t i = 0; i < ansi.size(); ++i)
        {
            // Looks back within this text alone: "a\nb" becomes a, CR, LF, b, and an existing CR
            // LF is left as it is. A CR that ended the previous write() is not seen, so an LF
            // starting the next one still gets its own CR.
            if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r'))
            {
                bytes.push_back('\r');
            }
            bytes.push_back(ansi[i]);
        }
        return bytes;
    }
    case TextEncoding::UTF8:
        return ToUTF8(text);
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
    {
        const bool bigEndian = encoding == TextEncoding::UTF16BE;
        std::string bytes(text.size() * 2, '\0');
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            // Split by value rather than copied from memory, so the result does not depend on the
            // machine's byte order: U+3042 gives 42 30 for little-endian and 30 42 for big-endian.
            const auto low = static_cast<char>(text[i] & 0xFF);
            const auto high = static_cast<char>(text[i] >> 8);
            bytes[2 * i] = bigEndian ? high : low;
            bytes[2 * i + 1] = bigEndian ? low : high;
        }
        return bytes;
    }
    }
    return {};
}

} // namespace

class TextWriter::CTextWriter
{
public:
    BinaryWriter writer;
    TextEncoding encoding = TextEncoding::UTF8;
    bool opened = false;

    void writeBytes(std::string_view bytes)
    {
        if (!bytes.empty())
        {
            writer.write(bytes.data(), bytes.size());
        }
    }
};

TextWriter::TextWriter() : m_impl(std::make_shared<CTextWriter>())
{
}

TextWriter::TextWriter(const FilePath& path, OpenMode mode, TextEncoding encoding, bool writeBOM) : TextWriter()
{
    // The object tells through isOpened().
    static_cast<void>(open(path, mode, encoding, writeBOM));
}

bool TextWriter::open(const FilePath& path, TextEncoding encoding, bool writeBOM)
{
    return open(path, OpenMode::Trunc, encoding, writeBOM);
}

bool TextWriter::open(const FilePath& path, OpenMode mode, TextEncoding encoding, bool writeBOM)
{
    CTextWriter& impl = *m_impl;
    // A file still open goes first; whoever needs its answer closes it
    // before opening another.
    static_cast<void>(close());
    if (mode == OpenMode::Append)
    {
        // Appending keeps the file's own encoding.
        int32 ignoredMark = 0;
        // Detected before the writer opens the file. An empty file has no encoding to keep and is
        // written as UTF-8, whatever was passed.
        encoding = FileSystem::Size(path) != 0 ? DetectTextEncoding(path, ignoredMark) : TextEncoding::UTF8;
    }
    impl.opened = impl.writer.open(path, mode);
    if (!impl.opened)
    {
        Logger::WriteMessage(LogLevel::Fail, TextWriterOpenFailedLine, path);
        return false;
    }
    impl.encoding = encoding;
    // The size test keeps a mark out of the middle of a file being appended to. For Default the
    // mark is empty and writeBytes() skips it.
    if (writeBOM && impl.writer.size() == 0)
    {
        impl.writeBytes(ByteOrderMark(encoding));
    }
    return true;
}

void TextWriter::write(StringView text)
{
    if (m_impl->opened)
    {
        m_impl->writeBytes(Encoded(text, m_impl->encoding));
    }
}

void TextWriter::writeln(StringView text)
{
    write(text);
    write(u"\r\n");
}

bool TextWriter::flush()
{
    return m_impl->opened && m_impl->writer.flush();
}

bool TextWriter::close()
{
    if (!m_impl->opened)
    {
        return false;
    }
    // Cleared first, so the object counts as closed even when the writer's close fails, and a
    // second close() returns false without reaching the writer.
    m_impl->opened = false;
    return m_impl->writer.close();
}

bool TextWriter::isOpened() const
{
    return m_impl->opened;
}

String TextWriter::failureReason() const
{
    return m_impl->writer.failureReason();
}

} // namespace sorv
