#pragma once
// Writes Strings into a text file in a chosen encoding, with or without a
// byte-order mark, through a BinaryWriter. Copies share the open file; it
// closes when the last copy goes. A failed write is sticky, and flush() and
// close() report it.

#include "engine/core/FilePath.hpp"
#include "engine/core/OpenMode.hpp"
#include "engine/core/String.hpp"
#include "engine/core/TextEncoding.hpp"

#include <memory>

namespace sorv {

class TextWriter
{
public:
    // Closed.
    TextWriter();
    // Opens at once; a failure is logged and leaves it closed. With Append
    // on a file that is not empty, the file's own encoding is kept whatever
    // encoding is passed, and no byte-order mark is written into it. Use
    // Replace for files written for the user: the old file stays until
    // close() has written the new one completely.
    TextWriter(const FilePath& path, OpenMode mode, TextEncoding encoding, bool writeBOM);

    // Opens with Trunc.
    [[nodiscard]] bool open(const FilePath& path, TextEncoding encoding, bool writeBOM);
    [[nodiscard]] bool open(const FilePath& path, OpenMode mode, TextEncoding encoding, bool writeBOM);

    // The text, no line end added. In the ANSI code page a line feed that
    // does not follow a carriage return in the same text becomes CR LF;
    // the other encodings write line ends as they are.
    void write(StringView text);
    // The text, then CR LF.
    void writeln(StringView text);

    // Hands what is buffered to the file; true when everything written so
    // far reached it.
    [[nodiscard]] bool flush();
    // True when everything reached the file (with Replace: and the file took
    // the old one's place); false after a failed write or when not open.
    [[nodiscard]] bool close();
    bool isOpened() const;
    // The system's words for why the last open, write or close failed;
    // empty while nothing has.
    String failureReason() const;

private:
    class CTextWriter;
    std::shared_ptr<CTextWriter> m_impl;
};

} // namespace sorv
