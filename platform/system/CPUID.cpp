/*
 * Runs CPUID through the compiler's helper; a zero return from it becomes a set of all-zero
 * registers.
 */
#include "platform/system/CPUID.hpp"

#include <cpuid.h>

namespace sorv::platform {

CPUIDRegisters ReadCPUID(std::uint32_t leaf, std::uint32_t subLeaf)
{
    CPUIDRegisters r;
    if (!__get_cpuid_count(leaf, subLeaf, &r.eax, &r.ebx, &r.ecx, &r.edx))
    {
        return {};
    }
    return r;
}

} // namespace sorv::platform
