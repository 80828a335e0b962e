#pragma once
// The encodings of text files, and how an unknown file's encoding is found.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"

namespace sorv {

enum class TextEncoding
{
    Default = 0, // the ANSI code page, CP932
    UTF8 = 1,
    UTF16LE = 2,
    UTF16BE = 3,
};

// From the byte-order mark (EF BB BF, FF FE, FE FF, tested in that order),
// else UTF8 when the whole source is valid UTF-8 (lenient: overlong forms,
// encoded surrogates, five- and six-byte forms and a sequence cut off at the
// end are accepted), else Default. An empty or closed source is UTF8.
// bomLength receives the mark's length (0, 2 or 3); the position does not
// move.
TextEncoding DetectTextEncoding(const IReader& source, int32& bomLength);
// The same for a file or embedded resource.
TextEncoding DetectTextEncoding(const FilePath& path, int32& bomLength);

} // namespace sorv
