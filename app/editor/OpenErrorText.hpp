#pragma once
// The texts the open command shows about a chart file's reader errors.

#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace fumenta {

// Up to this many errors are listed; a longer list ends with a note that
// the rest were left out.
inline constexpr std::size_t ListedOpenErrors = 20;

// Each error followed by "\n", the first ListedOpenErrors only, then the
// note "(21個以上のエラーは省略しています。)\n" when there were more.
sorv::String OpenErrorList(const sorv::Array<sorv::String>& errors);

// The list, then the question whether to load the chart all the same.
sorv::String OpenErrorQuestion(const sorv::Array<sorv::String>& errors);

} // namespace fumenta
