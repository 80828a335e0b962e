/*
 * Computes greatest common divisors and turns doubles into reduced 32-bit fractions.
 * DecimalToFraction works on the digits of the value's decimal text rather than its binary form,
 * so 0.3 becomes 3/10, and gives up decimals one at a time until the reduced numerator fits.
 */
#include "app/chart/Fraction.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace sorv {

namespace {

// 10^9 is the largest power of ten that fits in int32, so every denominator fits even unreduced.
constexpr int MaxDecimals = 9;

int64 Gcd64(int64 a, int64 b)
{
    if (a < b)
    {
        std::swap(a, b);
    }
    while (b != 0)
    {
        // The remainder is computed before b is overwritten: 18 and 12 become 12 and 6, then 6 and
        // 0. Remainders keep their sign, so two negative arguments can give a negative result.
        a = std::exchange(b, a % b);
    }
    return a;
}

int64 PowerOfTen(int exponent)
{
    int64 result = 1;
    for (int i = 0; i < exponent; ++i)
    {
        result *= 10;
    }
    return result;
}

} // namespace

int32 Gcd(int32 a, int32 b)
{
    // In 64 bits, so INT32_MIN % -1 cannot trap; the result's magnitude never
    // exceeds that of an argument, but -INT32_MIN itself does not fit.
    const int64 result = Gcd64(a, b);
    return result > std::numeric_limits<int32>::max() ? std::numeric_limits<int32>::max() : static_cast<int32>(result);
}

Fraction DecimalToFraction(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 2147483648.0)
    {
        return {0, 1};
    }
    // Shortest fixed form: the decimal text the value was most likely read
    // from. A subnormal needs a little over 320 characters.
    char buffer[400];
    // The fixed form has no exponent and abs leaves no sign, so the loops below meet only digits
    // around at most one point.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), std::abs(value), std::chars_format::fixed);
    if (error != std::errc())
    {
        return {0, 1};
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    int64 integral = 0;
    for (const char digit : whole)
    {
        integral = integral * 10 + (digit - '0');
    }
    const int64 sign = value < 0 ? -1 : 1;
    const int most = decimals.size() < MaxDecimals ? static_cast<int>(decimals.size()) : MaxDecimals;
    // 5.123456789 gives 5123456789 with nine decimals, which is too large; with eight it rounds to
    // 512345679/100000000.
    for (int count = most; count >= 0; --count)
    {
        int64 numerator = integral;
        for (int i = 0; i < count; ++i)
        {
            numerator = numerator * 10 + (decimals[static_cast<std::size_t>(i)] - '0');
        }
        // Rounds half up on the first dropped digit.
        if (static_cast<std::size_t>(count) < decimals.size() && decimals[static_cast<std::size_t>(count)] >= '5')
        {
            ++numerator;
        }
        int64 denominator = PowerOfTen(count);
        const int64 divisor = numerator == 0 ? denominator : Gcd64(numerator, denominator);
        numerator /= divisor;
        denominator /= divisor;
        if (numerator <= std::numeric_limits<int32>::max())
        {
            return {static_cast<int32>(sign * numerator), static_cast<int32>(denominator)};
        }
    }
    // Reached when even the rounded whole number is too large, as 2147483647.5 is.
    return {0, 1};
}

} // namespace sorv
