#pragma once
// The swap chain's back buffer as a render texture.

#include "engine/graphics/RenderTexture.hpp"

namespace sorv {

class SwapChainTexture : public RenderTexture
{
public:
    struct BackBuffer
    {
    };

    SwapChainTexture() = default;
    // Wraps the swap chain's current back buffer.
    explicit SwapChainTexture(BackBuffer);
};

} // namespace sorv
