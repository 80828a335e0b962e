#pragma once
// Reads a text file or embedded text resource line by line into Strings,
// finding the encoding by itself unless one is given (see TextEncoding and
// TextLineDecoder for the rules). Copies share the open file and position;
// it closes when the last copy goes.

#include "engine/core/FilePath.hpp"
#include "engine/core/String.hpp"
#include "engine/core/TextEncoding.hpp"

#include <memory>

namespace sorv {

class TextReader
{
public:
    // Closed.
    TextReader();
    // Opens at once, detecting the encoding; a failure is logged and leaves
    // it closed.
    explicit TextReader(const FilePath& path);
    // Opens at once with the encoding given; a byte-order mark of that
    // encoding at the start is skipped.
    TextReader(const FilePath& path, TextEncoding encoding);

    [[nodiscard]] bool open(const FilePath& path);
    [[nodiscard]] bool open(const FilePath& path, TextEncoding encoding);
    void close();
    bool isOpened() const;

    // The next line without its line end; false, line untouched, at the end
    // or when not open.
    [[nodiscard]] bool readLine(String& line);
    // Lines keep at most `units` code units; see TextLineDecoder.
    void setLineLimit(std::size_t units);
    // FileSystem::FullPath of the opened path, worked out once.
    FilePath fullPath() const;

private:
    class CTextReader;
    std::shared_ptr<CTextReader> m_impl;
};

} // namespace sorv
