#pragma once
// A texture the CPU rewrites (font atlas pages, camera images): the
// texture component's update operations write it through its staging copy.

#include "engine/graphics/Texture.hpp"

#include <cstddef>

namespace sorv {

class DynamicTexture : public Texture
{
public:
    // The null texture.
    DynamicTexture() = default;
    // No initial contents.
    DynamicTexture(uint32 width, uint32 height, TextureFormat format);
    // data, when not null, holds height rows of pitch bytes. Counted as an
    // asset creation by the profiler.
    DynamicTexture(uint32 width, uint32 height, const void* data, std::size_t dataSize, uint32 pitch,
                   TextureFormat format);

    // The image's pixels become the whole texture; an empty texture first
    // becomes an R8G8B8A8_Unorm one of the image's size. False when the
    // image does not fill the texture or nothing could be made.
    [[nodiscard]] bool fill(const Image& image);
};

} // namespace sorv
