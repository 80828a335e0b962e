#pragma once
// The kinds of request the UI thread executes for other threads through the
// mailbox (CNotifier). Kinds it does not know are completed with 0.

#include "engine/core/Types.hpp"

namespace sorv::UIRequestKind {

inline constexpr int32 None = 0;
inline constexpr int32 MessageBox = 1;
inline constexpr int32 OpenFile = 2;
inline constexpr int32 SaveFile = 3;
inline constexpr int32 Color = 4;
inline constexpr int32 Folder = 5;
inline constexpr int32 Font = 6;
// Code that must run where the window and the toolkits live: the window's
// changes, the clipboard. Completed with 0.
inline constexpr int32 Call = 7;

} // namespace sorv::UIRequestKind
