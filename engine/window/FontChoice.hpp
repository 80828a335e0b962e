#pragma once

#include "engine/core/String.hpp"

namespace sorv {

// What the font dialog chose.
struct FontChoice
{
    String name;     // the face name
    int32 size = 0;  // points
    int32 style = 0; // 1 bold, 2 italic

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

} // namespace sorv
