/*
 * Only words the refusals; the caller has already decided that the resource cannot be bound.
 */
#include "platform/gpu/translator/BindingRefusal.hpp"

namespace sorv::platform::gpu::translator {

std::string RegisterOutOfRange(const std::string& name, char kind, std::uint32_t index, std::uint32_t limit)
{
    // Index 20 with limit 14 reads "register b20 cannot be bound (b0 to b13)"; limit must be at
    // least 1.
    return name + ": register " + kind + std::to_string(index) + " cannot be bound (" + kind + "0 to " + kind +
           std::to_string(limit - 1) + ")";
}

std::string SpaceNotZero(const std::string& name, std::uint32_t space)
{
    return name + ": register space " + std::to_string(space) + " cannot be bound (only space 0)";
}

std::string UnbindableKind(const std::string& name)
{
    return name + ": a resource of a kind this layer cannot bind (UAVs and the like)";
}

} // namespace sorv::platform::gpu::translator
