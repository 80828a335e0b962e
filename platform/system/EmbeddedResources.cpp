#include "platform/system/EmbeddedResources.hpp"

namespace sorv::platform {

const EmbeddedResource* FindEmbeddedResource(std::uint32_t number)
{
    for (const EmbeddedResource& resource : EmbeddedResourceTable())
    {
        if (resource.number == number)
        {
            return &resource;
        }
    }
    return nullptr;
}

} // namespace sorv::platform
