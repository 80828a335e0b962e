// Bytes of an unknown text file through the encoding detection, the line
// decoder in every encoding, and the string conversions.
#include "engine/core/ByteArray.hpp"
#include "engine/core/String.hpp"
#include "engine/core/TextEncoding.hpp"
#include "engine/core/TextLineDecoder.hpp"

#include <cstdlib>

namespace {

void DecodeEveryLine(sorv::ByteArray& source, sorv::TextEncoding encoding, sorv::int32 start)
{
    sorv::TextLineDecoder decoder;
    decoder.reset(&source, encoding, start);
    sorv::String line;
    std::size_t lines = 0;
    while (decoder.readLine(line))
    {
        // Every line but a last empty one consumes a byte, so there are never
        // more lines than bytes + 1, and no line keeps its line feed.
        if (++lines > static_cast<std::size_t>(source.size()) + 1 || line.includes(u'\n'))
        {
            std::abort();
        }
        if (encoding != sorv::TextEncoding::Default && line.includes(u'\r'))
        {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sorv::ByteArray source(data, static_cast<sorv::int64>(size));
    sorv::int32 bomLength = 0;
    const sorv::TextEncoding detected = sorv::DetectTextEncoding(source, bomLength);
    if (bomLength < 0 || bomLength > 3 || static_cast<std::size_t>(bomLength) > size)
    {
        std::abort();
    }
    DecodeEveryLine(source, detected, bomLength);
    for (const sorv::TextEncoding encoding : {sorv::TextEncoding::Default, sorv::TextEncoding::UTF8,
                                              sorv::TextEncoding::UTF16LE, sorv::TextEncoding::UTF16BE})
    {
        DecodeEveryLine(source, encoding, 0);
    }

    const sorv::String utf8 = sorv::FromUTF8(bytes);
    // Whatever was decoded must encode and decode to itself.
    if (sorv::FromUTF8(sorv::ToUTF8(utf8)) != utf8)
    {
        std::abort();
    }
    const sorv::String ansi = sorv::Widen(bytes);
    (void)sorv::ToANSI(ansi);
    (void)sorv::ParseInt(utf8);
    return 0;
}
