#pragma once
// An HLSL semantic as an input layout names it: "TEXCOORD0" is TEXCOORD
// index 0, "COLOR" COLOR index 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace sorv::platform::gpu::translator {

struct SplitSemantic
{
    std::string name;
    std::uint32_t index = 0;
};

SplitSemantic SplitSemanticName(std::string_view semantic);

} // namespace sorv::platform::gpu::translator
