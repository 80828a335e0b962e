#pragma once
// A millisecond counter that wraps at 2^32, for what blinks or times itself
// in whole milliseconds (the text field's caret). Tests hold it at a value,
// or have it follow a function of theirs, so that what depends on it is
// decided by the test, not by the wall clock.

#include "engine/core/Types.hpp"

#include <functional>

namespace sorv::MillisecondClock {

// Milliseconds since an arbitrary start, wrapping; the held value while one
// is held.
uint32 Now();
// From now on Now() answers this value until Release.
void Hold(uint32 value);
// From now on Now() answers what source answers, until Hold or Release; the
// source must not ask Now() itself.
void Follow(std::function<uint32()> source);
void Release();

} // namespace sorv::MillisecondClock
