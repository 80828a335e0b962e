#pragma once
// The texts the open command shows about a chart file's reader errors and
// the lines the chart could not take.

#include "app/chart/Score.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace fumenta {

// Up to this many errors are listed; a longer list ends with a note that
// the rest were left out.
inline constexpr std::size_t ListedOpenErrors = 20;

// The line about the lines out of range first, when there are any (it is
// never left out); then each error followed by "\n", the first
// ListedOpenErrors only, then the note "(21個以上のエラーは省略しています。)\n"
// when there were more.
sorv::String OpenErrorList(const sorv::Array<sorv::String>& errors, const sorv::LinesOutOfRange& outOfRange = {});

// The list, then the question whether to load the chart all the same.
sorv::String OpenErrorQuestion(const sorv::Array<sorv::String>& errors, const sorv::LinesOutOfRange& outOfRange = {});

// Whether opening the chart asks first: it has errors, or lost lines.
bool HasOpenErrors(const sorv::Score& chart);

} // namespace fumenta
