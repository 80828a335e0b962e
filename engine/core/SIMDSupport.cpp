/*
 * Turns raw CPUID register values into one SSE and one AVX level and logs the result. The
 * registers come in as arguments, so the decision itself does not touch the processor. SSE bits
 * are tested from the highest level down, and the first one set decides.
 */
#include "engine/core/SIMDSupport.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/SIMDLevel.hpp"

namespace sorv {

namespace {

constexpr uint32 Bit(int n)
{
    return uint32(1) << n;
}

} // namespace

SIMDSupport DecideSIMDSupport(uint32 highestLeaf, uint32 leaf1Ecx, uint32 leaf7Ebx)
{
    SIMDSupport support{SIMDLevel::SSE2, SIMDLevel::NoAVX};
    if (highestLeaf >= 1)
    {
        if (leaf1Ecx & Bit(20))
        {
            support.sse = SIMDLevel::SSE42;
        }
        else if (leaf1Ecx & Bit(19))
        {
            support.sse = SIMDLevel::SSE41;
        }
        else if (leaf1Ecx & Bit(0))
        {
            support.sse = SIMDLevel::SSE3;
        }
        if (leaf1Ecx & Bit(28))
        {
            support.avx = SIMDLevel::AVX;
        }
    }
    // Runs after the AVX test so that AVX2 replaces AVX. With leaf 7 reached, leaf1Ecx 0x10080001
    // and leaf7Ebx 0x20 give sse 41 and avx 20.
    if (highestLeaf >= 7 && (leaf7Ebx & Bit(5)))
    {
        support.avx = SIMDLevel::AVX2;
    }
    return support;
}

void LogSIMDSupport(SIMDSupport support)
{
    // SSE2 has no case, so it writes no line.
    switch (support.sse)
    {
    case SIMDLevel::SSE42:
        Logger::WriteMessage(LogLevel::Info, 54);
        break;
    case SIMDLevel::SSE41:
        Logger::WriteMessage(LogLevel::Info, 55);
        break;
    case SIMDLevel::SSE3:
        Logger::WriteMessage(LogLevel::Info, 56);
        break;
    }
    if (support.avx == SIMDLevel::AVX2)
    {
        Logger::WriteMessage(LogLevel::Info, 57);
    }
    else if (support.avx == SIMDLevel::AVX)
    {
        Logger::WriteMessage(LogLevel::Info, 58);
    }
}

} // namespace sorv
