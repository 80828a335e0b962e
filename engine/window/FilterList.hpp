#pragma once
// The filters of an open or save dialog as one text, the way the dialog
// component receives and keeps them.

#include "engine/core/Array.hpp"
#include "engine/window/FileFilter.hpp"

namespace sorv::FilterList {

// Each filter's description, "\n", its pattern, "\n"; then one "\n" more.
String Text(const Array<FileFilter>& filters);
// Back from the kept form: NUL-terminated description and pattern pairs,
// ended by an empty string. A description without a pattern is dropped.
Array<FileFilter> FromPairs(StringView pairs);

} // namespace sorv::FilterList
