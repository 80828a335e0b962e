#pragma once
// FormatWith: "{}" placeholders filled through fmt on UTF-16 text.
// Format, ToString, Pad, FormatByteSize: single values with fixed rules.

#include "engine/core/String.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace sorv {

namespace detail {

// A double whose empty specification means "g" (printf's %g, six
// significant digits) rather than fmt's shortest round-trip form.
struct GeneralDouble
{
    double value;
};

using FormatContext = fmt::buffer_context<char16_t>;

inline StringView FormatArg(const String& v)
{
    return v;
}
inline StringView FormatArg(const char16_t* v)
{
    return StringView(v);
}
inline StringView FormatArg(StringView v)
{
    return v;
}
inline GeneralDouble FormatArg(double v)
{
    return {v};
}
inline GeneralDouble FormatArg(float v)
{
    return {v};
}
template <class T>
requires std::is_integral_v<T> T FormatArg(T v)
{
    return v;
}

// Text up to the first U+0000, as the C-string format text it stands for.
inline fmt::basic_string_view<char16_t> FormatText(StringView format)
{
    const std::size_t end = format.find(u'\0');
    return {format.data(), end == StringView::npos ? format.size() : end};
}

String VFormat(StringView format, fmt::basic_format_args<FormatContext> args);
String FormatFailure(StringView format, const char* reason);

} // namespace detail

// Fills the placeholders of a system literal or message-table line. A
// malformed format raises fmt::format_error: use FormatWithSafely for
// format texts that may not be well formed.
template <class... Args> String FormatWith(StringView format, const Args&... args)
{
    return detail::VFormat(format, fmt::make_format_args<detail::FormatContext>(detail::FormatArg(args)...));
}

// Like FormatWith, but a malformed format gives the format text itself
// followed by the library's reason in brackets, never an exception.
template <class... Args> String FormatWithSafely(StringView format, const Args&... args) noexcept
{
    try
    {
        return FormatWith(format, args...);
    }
    catch (const fmt::format_error& error)
    {
        return detail::FormatFailure(format, error.what());
    }
    catch (...)
    {
        return detail::FormatFailure(format, "format failed");
    }
}

// At most `decimals` decimals (negative counts as 0), trailing zeros and a
// trailing point stripped; "-0" is written "0".
String ToString(double value, int32 decimals);

String Format();
String Format(const String& value);
String Format(int32 value);
String Format(uint32 value);
String Format(double value);
String Format(const char16_t* a, const char16_t* b);

struct PadFormat
{
    std::size_t width;
    char16_t fill;
};
// Format of the value, filled on the left; the fill stands before a "-".
String Pad(int32 value, PadFormat pad);
String Pad(uint32 value, PadFormat pad);

// "0B", "1.5KiB", "4.66GiB": units of 1024 with 2, 1 or 0 decimals.
String FormatByteSize(int64 bytes);

} // namespace sorv

template <> struct fmt::formatter<sorv::detail::GeneralDouble, char16_t>
{
    std::u16string specifier;

    constexpr auto parse(fmt::basic_format_parse_context<char16_t>& ctx)
    {
        auto it = ctx.begin();
        int depth = 0;
        while (it != ctx.end() && (*it != u'}' || depth > 0))
        {
            depth += *it == u'{' ? 1 : (*it == u'}' ? -1 : 0);
            ++it;
        }
        specifier.assign(ctx.begin(), it);
        return it;
    }

    auto format(sorv::detail::GeneralDouble d, fmt::buffer_context<char16_t>& ctx) const
    {
        static constexpr std::u16string_view types = u"aAeEfFgG%";
        std::u16string pattern = u"{:";
        pattern += specifier;
        if (specifier.empty() || types.find(specifier.back()) == std::u16string_view::npos)
        {
            pattern += u'g';
        }
        pattern += u'}';
        // A NaN is "nan" whatever its sign bit.
        const double value = std::isnan(d.value) ? std::fabs(d.value) : d.value;
        fmt::basic_memory_buffer<char16_t> text;
        fmt::detail::vformat_to(text, fmt::basic_string_view<char16_t>(pattern.data(), pattern.size()),
                                fmt::make_format_args<fmt::buffer_context<char16_t>>(value));
        return std::copy(text.begin(), text.end(), ctx.out());
    }
};
