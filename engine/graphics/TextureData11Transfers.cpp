// The CPU writes into dynamic textures: each maps the staging copy, writes
// there, and one copy command moves the whole texture or only the written
// rectangle to the GPU texture. Every write stays inside the staging
// copy's mapped rows and reads only the bytes its source was said to hold.
#include "engine/graphics/GlyphCoverage.hpp"
#include "engine/graphics/TextureData11.hpp"
#include "engine/graphics/TextureRegion.hpp"
#include "engine/image/Image.hpp"

#include <cstring>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

// Right and bottom are exclusive: x 10 and width 4 give left 10 and right 14. Front 0 and back 1
// are the single depth slice of a 2D texture.
gpu::Box BoxOf(const TextureRegion& region)
{
    return {region.x, region.y, 0, region.x + region.width, region.y + region.height, 1};
}

// Maps the staging copy for writing and hands write its first byte and row
// pitch; after a successful write copies the box (null: the whole texture)
// from the staging copy into the texture. False when the map or the write
// fails, and then nothing is copied.
template <class Write>
bool WriteThroughStaging(gpu::DeviceContext& context, gpu::Texture2D& staging, gpu::Texture2D& texture, bool wait,
                         const gpu::Box* box, Write write)
{
    gpu::MappedSubresource mapped;
    // With DoNotWait the map fails instead of blocking while the GPU still uses the staging copy,
    // and the caller gets false. Plain Write, not a discarding map, keeps the texels that this
    // write leaves alone.
    if (gpu::Failed(context.map(staging, 0, gpu::MapType::Write, wait ? 0 : gpu::MapFlag::DoNotWait, &mapped)))
    {
        return false;
    }
    // The pointer is valid only until the unmap, so write must not keep it. The callbacks here
    // check the row pitch before their first byte, so a refused write leaves the staging copy as
    // it was.
    const bool written = write(static_cast<uint8*>(mapped.data), mapped.rowPitch);
    // Unmapped on success and failure alike, and before the copy, since Direct3D 11 does not copy
    // from a resource that is still mapped.
    context.unmap(staging, 0);
    if (!written)
    {
        return false;
    }
    if (box)
    {
        // The box's own corner is the destination, so the texels land at the same place in the
        // texture as in the staging copy.
        context.copySubresourceRegion(texture, 0, box->left, box->top, 0, staging, 0, box);
    }
    else
    {
        context.copyResource(texture, staging);
    }
    return true;
}

// Every texel of the region gets the value: the region's first row is
// built texel by texel, the others are copies of it.
void FillRegion(uint8* mapped, uint32 rowPitch, const TextureRegion& region, const void* value, uint32 pixelSize)
{
    // For x 2, y 3, 4-byte texels and a row pitch of 256 this is byte 3 x 256 + 2 x 4 = 776. The
    // region must have at least one row, because the first is written before the height is looked
    // at.
    uint8* first = mapped + std::size_t{region.y} * rowPitch + std::size_t{region.x} * pixelSize;
    for (uint32 j = 0; j < region.width; ++j)
    {
        std::memcpy(first + std::size_t{j} * pixelSize, value, pixelSize);
    }
    // Only the region's own bytes are repeated, so texels left and right of it stay. Callers make
    // sure a row fits the row pitch, which keeps source and destination from overlapping.
    const std::size_t rowBytes = std::size_t{region.width} * pixelSize;
    for (uint32 i = 1; i < region.height; ++i)
    {
        std::memcpy(first + std::size_t{i} * rowPitch, first, rowBytes);
    }
}

} // namespace

// Taken from the texture's description, so size checks go by the real format and not by what a
// caller claims.
uint32 TextureData11::texelBytes() const
{
    return gpu::DescribeFormat(desc.format).bytesPerPixel;
}

bool TextureData11::update(gpu::DeviceContext& context, const void* data, std::size_t dataSize, uint32 pitch,
                           TextureFormat format, bool wait)
{
    // The sizes are computed in 64 bits: a pitch of 262144 (16384 texels of 16 bytes) times 16384
    // rows is 2^32, which would wrap to 0 in 32 bits and let any dataSize pass. The format check
    // relies on both enums using the same numbers.
    const uint64 rowBytes = uint64{desc.width} * texelBytes();
    if (!staging || !texture || !data || format != static_cast<TextureFormat>(desc.format) || pitch < rowBytes ||
        dataSize < uint64{pitch} * desc.height)
    {
        return false;
    }
    // A caller that waits for the staging copy anyway gets the same texels
    // written straight from its rows: one copy of the data, not two (a
    // video frame each frame).
    if (wait && pitch % texelBytes() == 0)
    {
        // The staging copy is not touched here and may now differ from the texture. That does no
        // harm to later writes: region writes copy only the box they wrote, and whole writes
        // replace every texel. A pitch that is not a whole number of texels takes the staging way
        // below, which copies by bytes.
        context.updateSubresource(*texture, 0, nullptr, data, pitch, 0);
        return true;
    }
    return WriteThroughStaging(context, *staging, *texture, wait, nullptr,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   if (rowPitch < rowBytes)
                                   {
                                       return false;
                                   }
                                   const auto* source = static_cast<const uint8*>(data);
                                   // With equal pitches the block includes any row padding; the
                                   // dataSize check above covers pitch x height, so the read stays
                                   // inside data.
                                   if (rowPitch == pitch)
                                   {
                                       std::memcpy(mapped, source, std::size_t{pitch} * desc.height);
                                       return true;
                                   }
                                   // With different pitches each side steps by its own, and only
                                   // the texels of a row are copied, without padding.
                                   for (uint32 y = 0; y < desc.height; ++y)
                                   {
                                       std::memcpy(mapped + std::size_t{y} * rowPitch, source + std::size_t{y} * pitch,
                                                   rowBytes);
                                   }
                                   return true;
                               });
}

bool TextureData11::fill(gpu::DeviceContext& context, const void* value, uint32 pixelSize, bool wait)
{
    // The size must match exactly, because pixelSize is both the number of bytes read from value
    // and the step from texel to texel.
    if (!staging || !texture || !value || pixelSize != texelBytes())
    {
        return false;
    }
    const TextureRegion whole{0, 0, desc.width, desc.height};
    // The null box makes the final copy take the whole texture, matching the whole region filled.
    return WriteThroughStaging(context, *staging, *texture, wait, nullptr,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   if (rowPitch < uint64{pixelSize} * desc.width)
                                   {
                                       return false;
                                   }
                                   FillRegion(mapped, rowPitch, whole, value, pixelSize);
                                   return true;
                               });
}

bool TextureData11::fillRegion(gpu::DeviceContext& context, const void* value, uint32 pixelSize, const Rect& rect,
                               bool wait)
{
    if (!staging || !texture || !value || pixelSize != texelBytes())
    {
        return false;
    }
    const auto region = ClampRegion(rect, desc.width, desc.height);
    // Nothing of the rectangle is inside the texture: success without a map, so this case cannot
    // fail on a busy staging copy even when wait is false.
    if (!region)
    {
        return true;
    }
    const gpu::Box box = BoxOf(*region);
    return WriteThroughStaging(context, *staging, *texture, wait, &box,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   // Checked against the full texture width, not the region's, so
                                   // that a row of the region ends before the next mapped row
                                   // begins wherever it lies.
                                   if (rowPitch < uint64{pixelSize} * desc.width)
                                   {
                                       return false;
                                   }
                                   FillRegion(mapped, rowPitch, *region, value, pixelSize);
                                   return true;
                               });
}

bool TextureData11::updateRegion(gpu::DeviceContext& context, const void* data, std::size_t dataSize, uint32 pixelSize,
                                 uint32 pitch, const Rect& rect, bool wait)
{
    if (!staging || !texture || !data)
    {
        return false;
    }
    const auto region = ClampRegion(rect, desc.width, desc.height);
    // Decided before the layout of the data is checked, so a rectangle outside the texture gives
    // true even with a pitch or size that would be refused below.
    if (!region)
    {
        return true;
    }
    // The data is a picture of the whole texture, rows packed.
    if (pixelSize != texelBytes() || pitch != uint64{desc.width} * pixelSize || dataSize / pitch != desc.height)
    {
        return false;
    }
    const gpu::Box box = BoxOf(*region);
    return WriteThroughStaging(context, *staging, *texture, wait, &box,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   if (rowPitch < pitch)
                                   {
                                       return false;
                                   }
                                   const auto* source = static_cast<const uint8*>(data);
                                   // Source and staging copy share the texture's coordinates, so
                                   // the same y and left apply to both and only the pitches
                                   // differ. With pitch 256 and 4-byte texels, x 10 and y 5 start
                                   // at source byte 5 x 256 + 40 = 1320.
                                   const std::size_t left = std::size_t{region->x} * pixelSize;
                                   const std::size_t rowBytes = std::size_t{region->width} * pixelSize;
                                   for (uint32 y = region->y; y < region->y + region->height; ++y)
                                   {
                                       std::memcpy(mapped + std::size_t{y} * rowPitch + left,
                                                   source + std::size_t{y} * pitch + left, rowBytes);
                                   }
                                   return true;
                               });
}

bool TextureData11::mapFont(gpu::DeviceContext& context, const Rect& rect, const uint8* bits, int32 sourcePitch,
                            int32 glyphFormat)
{
    // Unlike the clamping region writes, a rectangle that sticks out is refused, so a glyph is
    // never cut off. Without a staging copy even an empty rectangle gives false.
    const auto region = RegionInside(rect, desc.width, desc.height);
    if (!staging || !texture || desc.format != gpu::Format::A8_Unorm || !region)
    {
        return false;
    }
    // An empty glyph is a success before bits is looked at, so bits may be null for it.
    if (region->isEmpty())
    {
        return true;
    }
    // A pitch shorter than a source row would read the last row past the glyph's end.
    if (!bits || sourcePitch < 0 || static_cast<uint64>(sourcePitch) < GlyphRowBytes(glyphFormat, region->width))
    {
        return false;
    }
    const gpu::Box box = BoxOf(*region);
    return WriteThroughStaging(context, *staging, *texture, true, &box,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   // A8 has one byte a texel, so the width is also the row's size
                                   // in bytes and region->x needs no scaling below.
                                   if (rowPitch < desc.width)
                                   {
                                       return false;
                                   }
                                   for (uint32 i = 0; i < region->height; ++i)
                                   {
                                       // Source rows count from the glyph's top and mapped rows
                                       // from the page's top: with y 20, glyph row 3 goes to page
                                       // row 23.
                                       GlyphRowToCoverage(glyphFormat, bits + std::size_t{i} * sourcePitch,
                                                          region->width,
                                                          mapped + std::size_t{region->y + i} * rowPitch + region->x);
                                   }
                                   return true;
                               });
}

bool TextureData11::mapOutlineFont(gpu::DeviceContext& context, const Rect& rect, const Image& image)
{
    const auto region = RegionInside(rect, desc.width, desc.height);
    // The image may be larger than the rectangle; then only its top left part is used. Texels are
    // copied as they are, so their size must be that of Color.
    if (!staging || !texture || texelBytes() != sizeof(Color) || !region || image.width() < region->width ||
        image.height() < region->height)
    {
        return false;
    }
    if (region->isEmpty())
    {
        return true;
    }
    const gpu::Box box = BoxOf(*region);
    return WriteThroughStaging(context, *staging, *texture, true, &box,
                               [&](uint8* mapped, uint32 rowPitch)
                               {
                                   if (rowPitch < uint64{desc.width} * sizeof(Color))
                                   {
                                       return false;
                                   }
                                   for (uint32 i = 0; i < region->height; ++i)
                                   {
                                       // Only the rectangle's width is taken from each image row,
                                       // so neighbouring glyphs in the staging copy keep their
                                       // texels.
                                       std::memcpy(mapped + std::size_t{region->y + i} * rowPitch +
                                                       std::size_t{region->x} * sizeof(Color),
                                                   image[i], std::size_t{region->width} * sizeof(Color));
                                   }
                                   return true;
                               });
}

} // namespace sorv
