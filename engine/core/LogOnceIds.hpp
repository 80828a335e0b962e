#pragma once
// The one list of ids for log lines written once per run
// (Logger::WriteOnce). Each id belongs to exactly one message.

#include "engine/core/Types.hpp"

namespace sorv::LogOnceId {

// "ウィンドウを最大化するには、…" (a maximise of a window that cannot be).
inline constexpr uint32 WindowMaximizeRefused = 0;

} // namespace sorv::LogOnceId
