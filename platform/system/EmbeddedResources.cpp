#include "platform/system/EmbeddedResources.hpp"

namespace sorv::platform {

namespace {

const EmbeddedResource* FindIn(std::span<const EmbeddedResource> table, std::uint32_t number)
{
    for (const EmbeddedResource& resource : table)
    {
        if (resource.number == number)
        {
            return &resource;
        }
    }
    return nullptr;
}

} // namespace

// A program with files of its own links a strong definition generated for it.
[[gnu::weak]] std::span<const EmbeddedResource> ProgramResourceTable()
{
    return {};
}

const EmbeddedResource* FindEmbeddedResource(std::uint32_t number)
{
    if (const EmbeddedResource* resource = FindIn(ProgramResourceTable(), number))
    {
        return resource;
    }
    return FindIn(EmbeddedResourceTable(), number);
}

} // namespace sorv::platform
