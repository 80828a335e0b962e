#pragma once
// DepthStencilState: the packed key of the depth and stencil tests, two
// 32-bit words. The first is the depth part:
//
//   byte 0:    depth test on (0 or 1)
//   byte 1:    depth write (0 none, 1 all)
//   bytes 2-3: the depth comparison (Direct3D numbers)
//
// the second the stencil part (StencilState). A larger depth is nearer: the
// presets that test compare with GREATER_EQUAL.

#include "engine/core/Types.hpp"
#include "engine/graphics/StencilState.hpp"

namespace sorv {

struct DepthStencilState
{
    uint32 depth = 0;
    StencilState stencil;

    constexpr bool depthEnable() const { return (depth & 0xFF) != 0; }
    constexpr uint32 depthWriteMask() const { return (depth >> 8) & 0xFF; }
    constexpr uint32 depthFunc() const { return depth >> 16; }

    // Both words as one number, for comparing and hashing.
    constexpr uint64 packed() const { return uint64{depth} | uint64{stencil.value} << 32; }

    friend constexpr bool operator==(DepthStencilState, DepthStencilState) = default;

    // Depth words. No test, no write, comparison ALWAYS.
    static constexpr uint32 NoDepth = 0x00080000;
    // Test with GREATER_EQUAL, no write.
    static constexpr uint32 DepthTestOnly = 0x00070001;
    // The test always passes; depth is written.
    static constexpr uint32 DepthWriteOnly = 0x00080101;
    // Test with GREATER_EQUAL and write.
    static constexpr uint32 DepthTestAndWrite = 0x00070101;

    // 0: NoDepth, 1: DepthTestAndWrite, both with the stencil off; a larger
    // index gives preset 1.
    static constexpr DepthStencilState Preset(uint32 index);
};

// Defined here, so that code which reaches the renderer only through its
// interface (the system frame) takes the presets without linking graphics.
constexpr DepthStencilState DepthStencilState::Preset(uint32 index)
{
    return {index == 0 ? NoDepth : DepthTestAndWrite, StencilState(StencilPreset::Off)};
}

} // namespace sorv
