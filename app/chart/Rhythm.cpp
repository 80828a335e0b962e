/*
 * Writes a rhythm as text without reducing it: 6/8 stays "6/8".
 */
#include "app/chart/Rhythm.hpp"

#include "engine/core/Format.hpp"

namespace sorv {

String Rhythm::toString() const
{
    return FormatWith(u"{}/{}", numerator, denominator);
}

} // namespace sorv
