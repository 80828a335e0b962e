#pragma once
// A program's replacement for one built-in step (preload, update or
// release) of an asset kind: it is given the asset's data and its result is
// the step's result. An empty hook leaves the built-in step in force.

#include <functional>

namespace sorv {

template <class Data> using AssetHook = std::function<bool(Data&)>;

} // namespace sorv
