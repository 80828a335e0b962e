#pragma once
// Integer fractions for rhythms and note grids.

#include "engine/core/Types.hpp"

namespace sorv {

struct Fraction
{
    int32 numerator = 0;
    int32 denominator = 1;

    friend constexpr bool operator==(const Fraction&, const Fraction&) = default;
};

// Greatest common divisor by Euclid's steps on the larger first; the
// divisor of x and 0 is x.
int32 Gcd(int32 a, int32 b);

// The fraction of a decimal number of whole notes, in lowest terms: 0.75
// gives 3/4, 1.5 gives 3/2, 0.3 gives 3/10, 0 gives 0/1. The value is taken
// in its shortest decimal form and rounded to at most nine decimals, fewer
// when the numerator would not fit in 32 bits. A value that is not finite
// or has no 32-bit fraction (2^31 and beyond) gives 0/1, which every caller
// rejects as not positive.
Fraction DecimalToFraction(double value);

} // namespace sorv
