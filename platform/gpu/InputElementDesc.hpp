#pragma once
// One element of a vertex input layout.

#include "platform/gpu/Format.hpp"

#include <cstdint>
#include <string>

namespace sorv::platform::gpu {

enum class InputClassification : std::uint32_t
{
    PerVertex = 0,
    PerInstance = 1,
};

// As the aligned byte offset: right after the previous element of the same slot.
inline constexpr std::uint32_t AppendAlignedElement = 0xFFFFFFFF;

inline constexpr std::uint32_t MaxVertexBuffers = 16;

struct InputElementDesc
{
    std::string semanticName;
    std::uint32_t semanticIndex = 0;
    Format format = Format::Unknown;
    std::uint32_t inputSlot = 0;
    std::uint32_t alignedByteOffset = 0;
    InputClassification inputSlotClass = InputClassification::PerVertex;
    std::uint32_t instanceDataStepRate = 0;
};

} // namespace sorv::platform::gpu
