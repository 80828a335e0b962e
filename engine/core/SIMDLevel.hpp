#pragma once
// SSE and AVX levels as the SIMD component reports them.

#include "engine/core/Types.hpp"

namespace sorv::SIMDLevel {

inline constexpr int32 SSE2 = 20; // the floor of every x86-64 processor
inline constexpr int32 SSE3 = 30;
inline constexpr int32 SSE41 = 41;
inline constexpr int32 SSE42 = 42;

inline constexpr int32 NoAVX = 0;
inline constexpr int32 AVX = 10;
inline constexpr int32 AVX2 = 20;

} // namespace sorv::SIMDLevel
