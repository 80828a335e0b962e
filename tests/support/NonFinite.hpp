#pragma once
// The values that are no number, for the tests that feed them to the code.

#include <limits>

namespace sorv::test {

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

} // namespace sorv::test
