/*
 * Parses the decimal number at the start of a tag text, skipping leading spaces and ignoring what
 * follows the digits.
 */
#include "engine/audio/AudioProperty.hpp"

#include <limits>

namespace sorv {

Optional<uint32> LeadingNumber(const String& text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ')
    {
        ++at;
    }
    uint64 value = 0;
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
    {
        value = value * 10 + static_cast<uint64>(text[at] - u'0');
        // Tested after each digit, so value never exceeds 42949672959 and the 64-bit arithmetic
        // cannot wrap on long texts.
        if (value > std::numeric_limits<uint32>::max())
        {
            return {};
        }
    }
    if (at == first)
    {
        return {};
    }
    return static_cast<uint32>(value);
}

} // namespace sorv
