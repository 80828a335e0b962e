/*
 * Splits the trailing decimal digits off a semantic, so that "TEXCOORD12" becomes TEXCOORD with
 * index 12.
 */
#include "platform/gpu/translator/ShaderSemantic.hpp"

namespace sorv::platform::gpu::translator {

SplitSemantic SplitSemanticName(std::string_view semantic)
{
    std::size_t digits = semantic.size();
    while (digits > 0 && semantic[digits - 1] >= '0' && semantic[digits - 1] <= '9')
    {
        --digits;
    }
    // Up to nine digits: any index an input layout can hold.
    if (digits == 0 || semantic.size() - digits > 9)
    {
        // Left whole with index 0 when it is all digits or ends in ten or more; nine digits reach
        // 999999999, which 32 bits hold.
        return {std::string(semantic), 0};
    }
    std::uint32_t index = 0;
    for (std::size_t n = digits; n < semantic.size(); ++n)
    {
        index = index * 10 + static_cast<std::uint32_t>(semantic[n] - '0');
    }
    return {std::string(semantic.substr(0, digits)), index};
}

} // namespace sorv::platform::gpu::translator
