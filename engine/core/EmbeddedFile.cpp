/*
 * Turns a path such as "/2000" into the bytes of a resource in the executable, checking the syntax
 * first because the digit arithmetic relies on it.
 */
#include "engine/core/EmbeddedFile.hpp"

#include "platform/system/EmbeddedResources.hpp"

namespace sorv {

bool IsEmbeddedPathSyntax(StringView path) noexcept
{
    if (path.size() < 2 || path.front() != u'/')
    {
        return false;
    }
    for (const char16_t unit : path.substr(1))
    {
        if (unit < u'0' || unit > u'9')
        {
            return false;
        }
    }
    return true;
}

std::span<const uint8> FindEmbeddedFile(StringView path) noexcept
{
    if (!IsEmbeddedPathSyntax(path))
    {
        return {};
    }
    // Numbers beyond 32 bits name no resource; they must not wrap onto one.
    uint64 number = 0;
    for (const char16_t unit : path.substr(1))
    {
        number = number * 10 + static_cast<uint64>(unit - u'0');
        // Tested after each digit, so number is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits. "/4294967296" stops here; "/002000" gives 2000, just as
        // "/2000" does.
        if (number > 0xFFFFFFFFull)
        {
            return {};
        }
    }
    const platform::EmbeddedResource* resource = platform::FindEmbeddedResource(static_cast<uint32>(number));
    if (!resource)
    {
        return {};
    }
    return {reinterpret_cast<const uint8*>(resource->data), resource->size};
}

} // namespace sorv
