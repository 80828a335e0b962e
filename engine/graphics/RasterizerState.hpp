#pragma once
// RasterizerState: the packed key of the rasterizer, two 32-bit words. The
// first holds flags in its lowest byte (its other bytes are zero):
//
//   bits 0-1 fill mode (2 wireframe, 3 solid)
//   bits 2-3 cull mode (1 none, 2 front, 3 back)
//   bit 4    front faces are counter-clockwise
//   bit 5    scissor test
//   bit 6    antialiased lines instead of multisampling (the byte is 64 or more)
//
// The second word is the signed depth bias.

#include "engine/core/Types.hpp"

namespace sorv {

struct RasterizerState
{
    uint32 flags = 0;
    int32 depthBias = 0;

    constexpr uint32 fillMode() const { return flags & 0x3; }
    constexpr uint32 cullMode() const { return (flags >> 2) & 0x3; }
    constexpr bool frontCounterClockwise() const { return (flags & 0x10) != 0; }
    constexpr bool scissorEnable() const { return (flags & 0x20) != 0; }
    constexpr bool antialiasedLines() const { return (flags & 0xFF) >= 64; }

    // Both words as one number, for comparing and hashing.
    constexpr uint64 packed() const { return uint64{flags} | uint64{static_cast<uint32>(depthBias)} << 32; }

    friend constexpr bool operator==(RasterizerState, RasterizerState) = default;

    static const RasterizerState FilledBackCull;
    static const RasterizerState FilledFrontCull;
    static const RasterizerState FilledNoCull;
    static const RasterizerState WireBackCull;
    static const RasterizerState WireFrontCull;
    static const RasterizerState WireNoCull;
    // Solid, no culling, antialiased lines and multisampling off.
    static const RasterizerState FilledNoCullSmoothLines;
};

inline constexpr RasterizerState RasterizerState::FilledBackCull{0x0F, 0};
inline constexpr RasterizerState RasterizerState::FilledFrontCull{0x0B, 0};
inline constexpr RasterizerState RasterizerState::FilledNoCull{0x07, 0};
inline constexpr RasterizerState RasterizerState::WireBackCull{0x0E, 0};
inline constexpr RasterizerState RasterizerState::WireFrontCull{0x0A, 0};
inline constexpr RasterizerState RasterizerState::WireNoCull{0x06, 0};
inline constexpr RasterizerState RasterizerState::FilledNoCullSmoothLines{0x47, 0};

} // namespace sorv
