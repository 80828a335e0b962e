#pragma once
// Decimal numbers in chart text, read and written without the locale.

#include "engine/core/String.hpp"

namespace sorv {

// As the standard library's wide-string-to-double conversion: leading
// blanks skipped, an optional sign, then the longest prefix that forms a
// decimal floating-point number with optional exponent, "inf", "infinity"
// or "nan" (any case); 0 when there is none. Too large magnitudes give
// infinity, too small ones 0.
double ParseDecimal(StringView text);

// The shortest text that ParseDecimal reads back as the same value: "120",
// "150.5", "1e+20", "nan", "-inf".
String ShortestDecimal(double value);

} // namespace sorv
