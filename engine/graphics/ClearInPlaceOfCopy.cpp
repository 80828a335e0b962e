/*
 * Decides whether copying a scene of one known colour can be replaced by a clear, and returns the
 * clear colour, or nullopt when the copy must be drawn.
 */
#include "engine/graphics/ClearInPlaceOfCopy.hpp"

#include <cmath>

namespace sorv {

std::optional<std::array<float, 4>> ClearInPlaceOfCopy(const platform::gpu::Texture2DDesc& scene,
                                                       const platform::gpu::Texture2DDesc& backBuffer,
                                                       const std::optional<std::array<float, 4>>& sceneColor)
{
    using platform::gpu::Format;
    const bool linear8BitScene = scene.format == Format::R8G8B8A8_Unorm && scene.sampleDesc.count == 1;
    const bool linear8BitBackBuffer =
        (backBuffer.format == Format::R8G8B8A8_Unorm || backBuffer.format == Format::B8G8R8A8_Unorm) &&
        backBuffer.sampleDesc.count == 1;
    if (!sceneColor || !linear8BitScene || !linear8BitBackBuffer)
    {
        return std::nullopt;
    }
    // Alpha is left out of the NaN test because it is replaced below.
    const std::array<float, 4>& color = *sceneColor;
    // How a NaN is stored is the driver's choice, and may differ between
    // a clear and a shader's write.
    if (std::isnan(color[0]) || std::isnan(color[1]) || std::isnan(color[2]))
    {
        return std::nullopt;
    }
    // A scene colour of (0.2, 0.4, 0.6, 0.5) gives (0.2, 0.4, 0.6, 1).
    return std::array<float, 4>{color[0], color[1], color[2], 1.0f};
}

} // namespace sorv
