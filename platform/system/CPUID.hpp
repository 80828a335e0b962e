#pragma once
// The processor's CPUID instruction.

#include <cstdint>

namespace sorv::platform {

struct CPUIDRegisters
{
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// The registers of the leaf and sub-leaf; all zero for a leaf above the
// highest one the processor offers.
CPUIDRegisters ReadCPUID(std::uint32_t leaf, std::uint32_t subLeaf = 0);

} // namespace sorv::platform
