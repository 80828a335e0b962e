#pragma once
// The SSE and AVX levels that the processor's CPUID answers give.

#include "engine/core/Types.hpp"

namespace sorv {

struct SIMDSupport
{
    int32 sse;
    int32 avx;
};

// highestLeaf is EAX of leaf 0; leaf1Ecx and leaf7Ebx count only when the
// highest leaf reaches them.
SIMDSupport DecideSIMDSupport(uint32 highestLeaf, uint32 leaf1Ecx, uint32 leaf7Ebx);

// One Info line for an SSE level above SSE2 and one for AVX or AVX2, from
// the message table.
void LogSIMDSupport(SIMDSupport support);

} // namespace sorv
