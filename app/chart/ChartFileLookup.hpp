#pragma once
// How the reader finds the files a chart names (its song).

#include "engine/core/String.hpp"

#include <functional>

namespace sorv {

// Answers, for a name written in a chart, the file's path or empty.
using ChartFileFinder = std::function<String(const String& name)>;

} // namespace sorv
