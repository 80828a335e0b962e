#pragma once
// SamplerState: the packed key of a texture sampler, two 32-bit words:
//
//   byte 0:    low nibble address mode U, high nibble V (1 wrap, 2 mirror,
//              3 clamp, 4 border, 5 mirror once)
//   byte 1:    address mode W
//   byte 2:    filter (Direct3D numbers; 0x94 is the shadow-map comparison)
//   byte 3:    maximum anisotropy
//   bytes 4-7: border colour red, green, blue, alpha
//
// The presets have anisotropy 16 and a border of (0, 0, 0, 0).

#include "engine/core/Types.hpp"

namespace sorv {

struct SamplerState
{
    uint32 sampling = 0;
    uint32 borderColor = 0;

    constexpr uint32 addressU() const { return sampling & 0xF; }
    constexpr uint32 addressV() const { return (sampling >> 4) & 0xF; }
    constexpr uint32 addressW() const { return (sampling >> 8) & 0xFF; }
    constexpr uint32 filter() const { return (sampling >> 16) & 0xFF; }
    constexpr uint32 maxAnisotropy() const { return sampling >> 24; }
    // Channel 0 red to 3 alpha.
    constexpr uint8 borderChannel(uint32 channel) const { return static_cast<uint8>(borderColor >> (8 * channel)); }

    // Both words as one number, for comparing and hashing.
    constexpr uint64 packed() const { return uint64{sampling} | uint64{borderColor} << 32; }

    friend constexpr bool operator==(SamplerState, SamplerState) = default;

    static const SamplerState RepeatPoint;
    static const SamplerState RepeatLinear;
    static const SamplerState RepeatAniso;
    static const SamplerState MirroredPoint;
    static const SamplerState MirroredLinear;
    static const SamplerState MirroredAniso;
    static const SamplerState EdgeClampPoint;
    static const SamplerState EdgeClampLinear;
    static const SamplerState EdgeClampAniso;
};

inline constexpr SamplerState SamplerState::RepeatPoint{0x10000111, 0};
inline constexpr SamplerState SamplerState::RepeatLinear{0x10150111, 0};
inline constexpr SamplerState SamplerState::RepeatAniso{0x10550111, 0};
inline constexpr SamplerState SamplerState::MirroredPoint{0x10000222, 0};
inline constexpr SamplerState SamplerState::MirroredLinear{0x10150222, 0};
inline constexpr SamplerState SamplerState::MirroredAniso{0x10550222, 0};
inline constexpr SamplerState SamplerState::EdgeClampPoint{0x10000333, 0};
inline constexpr SamplerState SamplerState::EdgeClampLinear{0x10150333, 0};
inline constexpr SamplerState SamplerState::EdgeClampAniso{0x10550333, 0};

} // namespace sorv
