#pragma once
// The engine's growable, contiguous array.

#include <vector>

namespace sorv {

template <class T> using Array = std::vector<T>;

} // namespace sorv
