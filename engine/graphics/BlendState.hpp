#pragma once
// BlendState: the packed key of the output merger's blending, one 32-bit
// word (byte 0 is its lowest byte):
//
//   byte 0: bits 0-2 blending on (0 or 1), bits 3-7 source colour factor
//   byte 1: bits 0-4 destination colour factor, bits 5-7 colour operation
//   byte 2: bits 0-2 alpha to coverage (0 or 1), bits 3-7 source alpha factor
//   byte 3: bits 0-4 destination alpha factor, bits 5-7 alpha operation
//
// Factors and operations hold the Direct3D numbers (platform/gpu/StateDesc.hpp).
// Keys are plain numbers: compared, copied and hashed as such.

#include "engine/core/Types.hpp"

namespace sorv {

struct BlendState
{
    uint32 value = 0;

    constexpr bool blendEnable() const { return (value & 0x7) != 0; }
    constexpr uint32 srcBlend() const { return (value >> 3) & 0x1F; }
    constexpr uint32 destBlend() const { return (value >> 8) & 0x1F; }
    constexpr uint32 blendOp() const { return (value >> 13) & 0x7; }
    constexpr bool alphaToCoverage() const { return ((value >> 16) & 0x7) != 0; }
    constexpr uint32 srcBlendAlpha() const { return (value >> 19) & 0x1F; }
    constexpr uint32 destBlendAlpha() const { return (value >> 24) & 0x1F; }
    constexpr uint32 blendOpAlpha() const { return (value >> 29) & 0x7; }

    // The key as a number, for hashing.
    constexpr uint64 packed() const { return value; }

    friend constexpr bool operator==(BlendState, BlendState) = default;

    // In all of them the destination alpha stays as it was (ZERO, ONE, ADD).
    // Colour = source x source alpha + destination x (1 - source alpha).
    static const BlendState AlphaBlend;
    // The same factors with blending off.
    static const BlendState NoBlend;
    // Colour = source x source alpha + destination.
    static const BlendState AddBlend;
    // Colour = destination - source x source alpha.
    static const BlendState SubtractBlend;
    // Colour = destination x source colour.
    static const BlendState MultiplyBlend;
    // Colour = 2 x source x destination.
    static const BlendState DoubleMultiplyBlend;
};

inline constexpr BlendState BlendState::AlphaBlend{0x22082629};
inline constexpr BlendState BlendState::NoBlend{0x22082628};
inline constexpr BlendState BlendState::AddBlend{0x22082229};
inline constexpr BlendState BlendState::SubtractBlend{0x22086229};
inline constexpr BlendState BlendState::MultiplyBlend{0x22082309};
inline constexpr BlendState BlendState::DoubleMultiplyBlend{0x22082349};

} // namespace sorv
