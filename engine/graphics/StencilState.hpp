#pragma once
// StencilState: the stencil word of a DepthStencilState (its bytes 4-7),
// a key of its own:
//
//   byte 4: low nibble stencil test on, high nibble stencil only (the 2D
//           renderer then writes no colour; not part of the device's state)
//   byte 5: low nibble front-face comparison, high nibble front-face pass operation
//   byte 6: low nibble front-face fail operation, high nibble back-face comparison
//   byte 7: low nibble back-face pass operation, high nibble back-face fail operation
//
// Comparisons and operations hold the Direct3D numbers.

#include "engine/core/Types.hpp"

namespace sorv {

enum class StencilPreset : uint8
{
    // Stencil test off; comparisons ALWAYS, operations KEEP.
    Off = 0,
    // Stencil only, comparison ALWAYS; the pass increments, decrements or
    // writes the reference; a fail keeps.
    Increment = 1,
    Decrement = 2,
    Replace = 3,
};

struct StencilState
{
    uint32 value = 0;

    constexpr StencilState() = default;
    explicit constexpr StencilState(uint32 word) : value(word) {}
    explicit constexpr StencilState(StencilPreset preset) : value(PresetWord(preset)) {}

    constexpr bool stencilEnable() const { return (value & 0xF) != 0; }
    constexpr bool stencilOnly() const { return ((value >> 4) & 0xF) != 0; }
    constexpr uint32 frontFunc() const { return (value >> 8) & 0xF; }
    constexpr uint32 frontPassOp() const { return (value >> 12) & 0xF; }
    constexpr uint32 frontFailOp() const { return (value >> 16) & 0xF; }
    constexpr uint32 backFunc() const { return (value >> 20) & 0xF; }
    constexpr uint32 backPassOp() const { return (value >> 24) & 0xF; }
    constexpr uint32 backFailOp() const { return (value >> 28) & 0xF; }

    friend constexpr bool operator==(StencilState, StencilState) = default;

private:
    static constexpr uint32 PresetWord(StencilPreset preset)
    {
        switch (preset)
        {
        case StencilPreset::Increment:
            return 0x17817811;
        case StencilPreset::Decrement:
            return 0x18818811;
        case StencilPreset::Replace:
            return 0x13813811;
        case StencilPreset::Off:
            break;
        }
        return 0x11811800;
    }
};

} // namespace sorv
