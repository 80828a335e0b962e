#pragma once
// The opaque colours the drawing tests draw with and look for.

#include "engine/core/Color.hpp"

namespace sorv::test {

inline const Color Black{0, 0, 0, 255};
inline const Color White{255, 255, 255, 255};
inline const Color Red{255, 0, 0, 255};
inline const Color Green{0, 255, 0, 255};
inline const Color Blue{0, 0, 255, 255};

} // namespace sorv::test
