#pragma once
// A measure's time signature: numerator / denominator whole notes.

#include "engine/core/String.hpp"

namespace sorv {

class Rhythm
{
public:
    Rhythm(int32 numerator_, int32 denominator_) : numerator(numerator_), denominator(denominator_) {}

    // "3/4"
    String toString() const;

    int32 numerator;
    int32 denominator;
};

} // namespace sorv
