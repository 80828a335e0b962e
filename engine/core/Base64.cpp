/*
 * Turns bytes into Base64 text, three bytes to four characters, in a string sized up front and
 * prefilled with padding.
 */
#include "engine/core/Base64.hpp"

#include "engine/core/Types.hpp"

namespace sorv::Base64 {

namespace {

constexpr char16_t Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

String Encode(const void* data, std::size_t size)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, and 0 bytes give
    // none.
    String text((size + 2) / 3 * 4, u'=');
    std::size_t out = 0;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3)
    {
        const uint8 b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text[out++] = Alphabet[b0 >> 2];
        text[out++] = Alphabet[((b0 << 4) | (b1 >> 4)) & 63];
        text[out++] = Alphabet[((b1 << 2) | (b2 >> 6)) & 63];
        text[out++] = Alphabet[b2 & 63];
    }
    // The "=" already in place pad the last group.
    if (size - i == 1)
    {
        const uint8 b0 = bytes[i];
        text[out++] = Alphabet[b0 >> 2];
        // The two leftover bits move to the top of a 6-bit value: the byte 77 gives indices 19 and
        // 16, so the text is "TQ==".
        text[out++] = Alphabet[(b0 & 3) << 4];
    }
    else if (size - i == 2)
    {
        const uint8 b0 = bytes[i], b1 = bytes[i + 1];
        text[out++] = Alphabet[b0 >> 2];
        text[out++] = Alphabet[((b0 << 4) | (b1 >> 4)) & 63];
        text[out++] = Alphabet[(b1 << 2) & 63];
    }
    return text;
}

String Encode(const ByteArray& bytes)
{
    return Encode(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

} // namespace sorv::Base64
