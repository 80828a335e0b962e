/*
 * Passes the vertical sync choice to the swap chain; without a graphics component the call does
 * nothing.
 */
#include "engine/graphics/Graphics.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"

namespace sorv::Graphics {

void SetVerticalSync(bool enabled)
{
    if (ISorvantGraphics* graphics = SorvantEngine::GetGraphics())
    {
        graphics->getSwapChain().setVerticalSync(enabled);
    }
}

} // namespace sorv::Graphics
