// Number <-> text conversions and the ANSI code page bridge of String.
#include "engine/core/String.hpp"

#include "platform/system/CodePage.hpp"

#include <limits>

namespace sorv {

String Widen(std::string_view bytes)
{
    return String(platform::DecodeCP932(bytes));
}

std::string ToANSI(StringView text)
{
    return platform::EncodeCP932(text);
}

namespace {

String DigitsOf(uint32 value, int32 radix)
{
    // A uint32 needs at most 32 digits, at radix 2. Digits come out lowest first, so the buffer
    // fills from its end.
    char16_t buffer[33];
    std::size_t pos = sizeof(buffer) / sizeof(buffer[0]);
    // The test comes last so that 0 still yields one digit.
    do
    {
        const uint32 digit = value % static_cast<uint32>(radix);
        buffer[--pos] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        value /= static_cast<uint32>(radix);
    } while (value != 0);
    return String(buffer + pos, sizeof(buffer) / sizeof(buffer[0]) - pos);
}

bool IsSpace(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

int DigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'z')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'Z')
        return unit - u'A' + 10;
    // Above every base in use, so a unit that is no digit ends the number in ParseInt.
    return 99;
}

} // namespace

String ToString(int32 value, int32 radix)
{
    if (radix < 2 || radix > 36)
    {
        return String();
    }
    // Only radix 10 shows a sign; the others print the two's complement bits, so -1 at radix 16 is
    // "ffffffff".
    if (radix == 10 && value < 0)
    {
        // Negating as unsigned also works for the lowest int32, whose magnitude 2147483648 does
        // not fit in an int32.
        return u'-' + DigitsOf(0u - static_cast<uint32>(value), radix);
    }
    return DigitsOf(static_cast<uint32>(value), radix);
}

String ToString(uint8 value, int32 radix)
{
    if (radix < 2 || radix > 36)
    {
        return String();
    }
    return DigitsOf(value, radix);
}

// Skips leading spaces, takes a sign and a base prefix, then reads digits up to the first unit
// that is none. Text without digits gives 0.
int32 ParseInt(StringView text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'0')
    {
        // The prefix counts only with a hex digit behind it: "0x1F" gives 31, while "0xg" is read
        // as octal and stops at the x with 0.
        if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') && DigitValue(text[i + 2]) < 16)
        {
            base = 16;
            i += 2;
        }
        else
        {
            base = 8;
        }
    }
    // Accumulate in 64 bits and stop growing once past the int32 range, so
    // long digit runs clamp instead of wrapping.
    constexpr int64 limit = int64(std::numeric_limits<int32>::max()) + 1;
    int64 magnitude = 0;
    for (; i < text.size(); ++i)
    {
        const int digit = DigitValue(text[i]);
        if (digit >= base)
        {
            break;
        }
        magnitude = magnitude * base + digit;
        // The limit is 2147483648, the magnitude of the lowest int32; for positive numbers the
        // return below brings it down to 2147483647.
        if (magnitude > limit)
        {
            magnitude = limit;
        }
    }
    if (negative)
    {
        return static_cast<int32>(-magnitude);
    }
    return magnitude >= limit ? std::numeric_limits<int32>::max() : static_cast<int32>(magnitude);
}

} // namespace sorv
