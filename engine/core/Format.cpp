/*
 * Turns numbers and format texts into UTF-16 strings. The templates in the header pack their
 * arguments and end in VFormat, or in FormatFailure when the format is refused. Doubles go through
 * ToString instead, whose digits come from `std::to_chars` and so don't depend on the locale.
 * Format, Pad and FormatByteSize build on these two routes and keep no state.
 */
#include "engine/core/Format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sorv {

namespace detail {

// An error in the format leaves here as an exception, which FormatWithSafely catches. The buffer
// has no terminator, hence the explicit size.
String VFormat(StringView format, fmt::basic_format_args<FormatContext> args)
{
    fmt::basic_memory_buffer<char16_t> buffer;
    fmt::detail::vformat_to(buffer, FormatText(format), args);
    return String(buffer.data(), buffer.size());
}

String FormatFailure(StringView format, const char* reason)
{
    String text(FormatText(format).data(), FormatText(format).size());
    text.append(u" [");
    text.append(FromUTF8(reason));
    text.push_back(u']');
    return text;
}

} // namespace detail

// Rounds to `decimals` places, then strips: 1.5 with 2 decimals is written "1.50" and becomes
// "1.5".
String ToString(double value, int32 decimals)
{
    if (std::isnan(value))
    {
        return u"nan";
    }
    if (std::isinf(value))
    {
        return value < 0 ? u"-inf" : u"inf";
    }
    // Every double is exact within 1074 decimals (the smallest one is
    // 2^-1074): further decimals are zeros, which are stripped anyway.
    constexpr int32 ExactDecimals = 1074;
    decimals = std::clamp(decimals, 0, ExactDecimals);
    // Room for the largest value: 309 integer digits, a point and the
    // decimals, so the conversion cannot fail.
    char digits[309 + 1 + ExactDecimals];
    const auto result =
        std::to_chars(digits, digits + sizeof(digits), std::fabs(value), std::chars_format::fixed, decimals);
    std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    // Only zeros after a point may go; without this test 100 with 0 decimals would shrink to "1".
    if (text.find('.') != std::string_view::npos)
    {
        while (text.back() == '0')
        {
            text.remove_suffix(1);
        }
        if (text.back() == '.')
        {
            text.remove_suffix(1);
        }
    }
    String out = FromLatin1(text);
    // The sign was left out of the conversion so that it can be judged after rounding: -0.001 with
    // 2 decimals is "0", not "-0".
    if (value < 0 && out != u"0")
    {
        return u'-' + out;
    }
    return out;
}

String Format()
{
    return String();
}
String Format(const String& value)
{
    return value;
}
String Format(int32 value)
{
    // A double holds every int32 exactly, so the decimals are all zeros and get stripped.
    return ToString(value, 10);
}
String Format(uint32 value)
{
    return FormatWith(u"{}", value);
}
String Format(double value)
{
    return ToString(value, 5);
}
String Format(const char16_t* a, const char16_t* b)
{
    return String(a) + b;
}

String Pad(int32 value, PadFormat pad)
{
    return Format(value).paddedLeft(pad.width, pad.fill);
}
String Pad(uint32 value, PadFormat pad)
{
    return Format(value).paddedLeft(pad.width, pad.fill);
}

// Divides by 1024 until the value fits: 1536 is too large for B, becomes 1.5 and gives "1.5KiB".
// The largest int64 ends as "8EiB". A negative count is below 10 at once and stays in bytes.
String FormatByteSize(int64 bytes)
{
    static constexpr const char16_t* units[] = {u"B", u"KiB", u"MiB", u"GiB", u"TiB", u"PiB", u"EiB", u"ZiB", u"YiB"};
    double x = static_cast<double>(bytes);
    for (const char16_t* unit : units)
    {
        if (x < 10)
            return ToString(x, 2) + unit;
        if (x < 100)
            return ToString(x, 1) + unit;
        if (x < 1024)
            return ToString(x, 0) + unit;
        x /= 1024;
    }
    return String();
}

} // namespace sorv
