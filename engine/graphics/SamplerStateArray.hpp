#pragma once
// SamplerStateArray: the keys of the eight sampler slots of one shader
// stage; a new array has SamplerState::RepeatLinear in every slot.

#include "engine/graphics/SamplerState.hpp"

#include <array>

namespace sorv {

struct SamplerStateArray
{
    static constexpr uint32 Slots = 8;

    constexpr SamplerStateArray() { slots.fill(SamplerState::RepeatLinear); }

    constexpr SamplerState& operator[](uint32 slot) { return slots[slot]; }
    constexpr const SamplerState& operator[](uint32 slot) const { return slots[slot]; }

    friend constexpr bool operator==(const SamplerStateArray&, const SamplerStateArray&) = default;

    std::array<SamplerState, Slots> slots{};
};

} // namespace sorv
