#pragma once
// What the header editor refuses: a value the chart file cannot keep
// whole, named by its field's label.

#include "app/editor/HeaderFields.hpp"
#include "engine/core/String.hpp"

namespace fumenta {

// The refusal's text for the field's value; empty when the file keeps it.
sorv::String HeaderRefusal(const HeaderField& field, const sorv::String& value);

} // namespace fumenta
