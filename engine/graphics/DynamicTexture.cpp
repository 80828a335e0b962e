/*
 * Makes and refills CPU-written textures through the engine's texture component. The constructors
 * get an id from CreateDynamic and hand it to the Texture base; fill writes through that id later,
 * and first makes the texture when the handle is empty.
 */
#include "engine/graphics/DynamicTexture.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

ISorvantTexture* TextureComponent()
{
    return E::Instance() ? E::GetTexture() : nullptr;
}

uint32 CreateDynamic(uint32 width, uint32 height, const void* data, std::size_t dataSize, uint32 pitch,
                     TextureFormat format)
{
    ISorvantTexture* textures = TextureComponent();
    // Without a component the id is 0, the same answer as a failed creation.
    const uint32 id = textures ? textures->createDynamic(width, height, data, dataSize, pitch, format) : 0;
    if (ISorvantProfiler* profiler = E::Instance() ? E::GetProfiler() : nullptr)
    {
        // Reached for id 0 too, so failed attempts are also counted.
        profiler->reportAssetCreation();
    }
    return id;
}

} // namespace

DynamicTexture::DynamicTexture(uint32 width, uint32 height, TextureFormat format)
    : DynamicTexture(width, height, nullptr, 0, 0, format)
{
}

DynamicTexture::DynamicTexture(uint32 width, uint32 height, const void* data, std::size_t dataSize, uint32 pitch,
                               TextureFormat format)
    : Texture(CreateDynamic(width, height, data, dataSize, pitch, format))
{
}

bool DynamicTexture::fill(const Image& image)
{
    if (isEmpty())
    {
        *this = DynamicTexture(image.width(), image.height(), TextureFormat::R8G8B8A8_Unorm);
    }
    ISorvantTexture* textures = TextureComponent();
    // Checked again because the creation above may have failed.
    if (isEmpty() || !textures)
    {
        return false;
    }
    const uint32 pitch = image.width() * 4;
    // Widened before multiplying, so a large image's byte count does not wrap at 32 bits. The
    // final true waits for a staging copy the GPU still uses.
    return textures->update(id(), image.data(), std::size_t{pitch} * image.height(), pitch, format(), true);
}

} // namespace sorv
