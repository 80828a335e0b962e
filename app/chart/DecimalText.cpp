#include "app/chart/DecimalText.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace sorv {

namespace {

bool IsBlank(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

// The power of ten of the first significant digit of a decimal number
// that from_chars found out of range: positive means too large.
int64 DecimalMagnitude(std::string_view number)
{
    int64 exponent = 0;
    const std::size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos)
    {
        // Saturate: the digits of an out-of-range exponent can be many.
        bool negative = false;
        std::size_t i = e + 1;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        {
            negative = number[i] == '-';
            ++i;
        }
        for (; i < number.size() && exponent < (int64(1) << 40); ++i)
        {
            exponent = exponent * 10 + (number[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
        number = number.substr(0, e);
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::size_t firstWholeDigit = whole.find_first_not_of('0');
    if (firstWholeDigit != std::string_view::npos)
    {
        return exponent + static_cast<int64>(whole.size() - firstWholeDigit);
    }
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const std::size_t firstDecimalDigit = decimals.find_first_not_of('0');
    return exponent - static_cast<int64>(firstDecimalDigit == std::string_view::npos ? 0 : firstDecimalDigit);
}

} // namespace

double ParseDecimal(StringView text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        negative = text[i] == u'-';
        ++i;
    }
    // A number is ASCII: copy the run of ASCII that follows.
    std::string ascii;
    for (; i < text.size() && text[i] < 0x80; ++i)
    {
        if (text[i] == u'+' || text[i] == u'-')
        {
            // Only an exponent's sign may follow; a second leading sign ends it.
            if (ascii.empty() || (ascii.back() != 'e' && ascii.back() != 'E'))
            {
                break;
            }
        }
        ascii.push_back(static_cast<char>(text[i]));
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::invalid_argument)
    {
        return 0.0;
    }
    if (error == std::errc::result_out_of_range)
    {
        const std::string_view number(ascii.data(), static_cast<std::size_t>(end - ascii.data()));
        value = DecimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

String ShortestDecimal(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? FromLatin1(std::string_view(buffer, static_cast<std::size_t>(end - buffer)))
                                : String();
}

} // namespace sorv
