#pragma once
// Lets GoogleTest print a String as readable UTF-8 in failure messages.

#include "engine/core/String.hpp"

#include <ostream>

namespace sorv {

inline void PrintTo(const String& text, std::ostream* os)
{
    *os << '"' << ToUTF8(text) << '"';
}

} // namespace sorv
