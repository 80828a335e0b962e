// An INI file of any bytes: encoding detection, line decoding and the
// dialect's parser, as INIReader runs them.
#include "engine/core/ByteArray.hpp"
#include "engine/core/INIParser.hpp"
#include "engine/core/TextLineDecoder.hpp"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sorv::ByteArray source(data, static_cast<sorv::int64>(size));
    sorv::int32 bomLength = 0;
    sorv::TextLineDecoder decoder;
    decoder.reset(&source, sorv::DetectTextEncoding(source, bomLength), bomLength);
    // The parser pulls the lines through this callback, so decoding and parsing run interleaved
    // over the same bytes.
    const sorv::INIParseResult result =
        sorv::ParseINI([&decoder](sorv::String& line) { return decoder.readLine(line); });
    if (result.error != sorv::INISyntaxError::None)
    {
        // A syntax error must name its line, counted from 1, and leave no entries, so a caller
        // never gets half a file.
        if (result.errorLine == 0 || !result.entries.empty())
        {
            std::abort();
        }
        return 0;
    }
    // The comparison is strict, so equal neighbours pass: keys a, b, b count as sorted, while b, a
    // aborts.
    const bool sorted = std::is_sorted(result.entries.begin(), result.entries.end(),
                                       [](const sorv::INIEntry& a, const sorv::INIEntry& b) { return a.key < b.key; });
    const bool keyed = std::none_of(result.entries.begin(), result.entries.end(),
                                    [](const sorv::INIEntry& e) { return e.key.isEmpty(); });
    if (!sorted || !keyed)
    {
        std::abort();
    }
    return 0;
}
