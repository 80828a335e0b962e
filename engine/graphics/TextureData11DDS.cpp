// Saving level 0 of a texture as a DDS file: read back through a staging
// copy, encoded in memory, then written whole in place of the old file.
#include "engine/core/ByteArray.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/graphics/TextureData11.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/TexelImage.hpp"
#include "engine/image/ddsIO.hpp"

#include <array>
#include <cstring>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

// Level 0 as read back: rows top first, packed.
struct ReadTexels
{
    // Holds width x height x the format's texel size in bytes, with no padding between rows; both
    // encoders copy it whole by its size.
    Array<uint8> bytes;
    uint32 width = 0;
    uint32 height = 0;
};

using Encoder = bool (*)(const ReadTexels&, IWriter&);

// Size and the texel type of Encode must agree or the instantiation does not compile. Size must
// also be the format's bytes per texel, which only the table below ensures.
template <std::size_t Size, bool (*Encode)(const TexelImage<std::array<uint8, Size>>&, IWriter&)>
bool EncodeTexels(const ReadTexels& read, IWriter& writer)
{
    TexelImage<std::array<uint8, Size>> image;
    image.texels.resize(std::size_t{read.width} * read.height);
    image.width = read.width;
    image.height = read.height;
    // Fits because the texels take width x height x Size bytes: 3 x 2 texels of R16G16_Float are
    // 24 bytes on both sides.
    std::memcpy(image.texels.data(), read.bytes.data(), read.bytes.size());
    return Encode(image, writer);
}

bool EncodeRGBA8(const ReadTexels& read, IWriter& writer)
{
    Image image(read.width, read.height);
    // An image without texels has nothing to copy into, so the save fails here, before any file is
    // touched.
    if (image.isEmpty())
    {
        return false;
    }
    std::memcpy(image.data(), read.bytes.data(), read.bytes.size());
    return ddsIO::Encode(image, writer, DDSFormat::RGBA8);
}

template <std::size_t Size> using Texel = std::array<uint8, Size>;

struct SavedFormat
{
    gpu::Format format;
    Encoder encode;
};

// Formats are told apart here alone; a format without a row is refused by saveDDS. The plain and
// the sRGB 8-bit formats share an encoder that is not told which one it got, so both give the same
// file.
constexpr SavedFormat SavedFormats[] = {
    {gpu::Format::R32G32B32A32_Float, EncodeTexels<16, ddsIO::EncodeRGBA32F<Texel<16>>>},
    {gpu::Format::R16G16B16A16_Float, EncodeTexels<8, ddsIO::EncodeRGBA16F<Texel<8>>>},
    {gpu::Format::R32G32_Float, EncodeTexels<8, ddsIO::EncodeRG32F<Texel<8>>>},
    {gpu::Format::R8G8B8A8_Unorm, EncodeRGBA8},
    {gpu::Format::R8G8B8A8_Unorm_SRGB, EncodeRGBA8},
    {gpu::Format::R16G16_Float, EncodeTexels<4, ddsIO::EncodeRG16F<Texel<4>>>},
    {gpu::Format::R32_Float, EncodeTexels<4, ddsIO::EncodeR32F<Texel<4>>>},
    {gpu::Format::R16_Float, EncodeTexels<2, ddsIO::EncodeR16F<Texel<2>>>},
};

Encoder EncoderOf(gpu::Format format)
{
    for (const SavedFormat& saved : SavedFormats)
    {
        if (saved.format == format)
        {
            return saved.encode;
        }
    }
    return nullptr;
}

// Logs and returns false, so that a failing step can leave saveDDS in one statement.
bool Refused(const char16_t* message)
{
    Logger::Write(LogLevel::Fail, message);
    return false;
}

} // namespace

bool TextureData11::saveDDS(gpu::Device& device, gpu::DeviceContext& context, const FilePath& path) const
{
    if (!texture || path.empty())
    {
        return false;
    }
    // Looked up before any GPU work, so an unsupported format costs no staging texture.
    const Encoder encode = EncoderOf(desc.format);
    if (!encode)
    {
        return Refused(u"TextureData11::saveDDS() : 保存に対応していないフォーマットです。");
    }
    // Samples cannot be copied into a one-sample staging texture.
    if (desc.sampleDesc.count > 1)
    {
        return Refused(u"TextureData11::saveDDS() : マルチサンプルのテクスチャは保存できません。");
    }
    gpu::Texture2DDesc stagingDesc;
    stagingDesc.width = desc.width;
    stagingDesc.height = desc.height;
    stagingDesc.format = desc.format;
    stagingDesc.usage = gpu::Usage::Staging;
    stagingDesc.cpuAccessFlags = gpu::CpuAccess::Read;
    const std::shared_ptr<gpu::Texture2D> readBack = device.createTexture2D(stagingDesc, {}).object;
    if (!readBack)
    {
        return Refused(u"TextureData11::saveDDS() : device->CreateTexture2D() failed.");
    }
    // Level 0 only: a copy of the whole resource would need the texture's
    // own mip levels in the staging texture.
    context.copySubresourceRegion(*readBack, 0, 0, 0, 0, *texture, 0, nullptr);
    // Allocated before the map, so nothing between map and unmap has to allocate.
    ReadTexels read{Array<uint8>(std::size_t{desc.width} * desc.height * texelBytes()), desc.width, desc.height};
    const std::size_t rowBytes = std::size_t{desc.width} * texelBytes();
    gpu::MappedSubresource mapped;
    if (gpu::Failed(context.map(*readBack, 0, gpu::MapType::Read, 0, &mapped)))
    {
        return Refused(u"TextureData11::saveDDS() : context->Map) failed.");
    }
    // Rows shorter than the texels need would make the copies below read past them. The staging
    // texture is unmapped first, as on the way out at the end.
    if (mapped.rowPitch < rowBytes)
    {
        context.unmap(*readBack, 0);
        return Refused(u"TextureData11::saveDDS() : context->Map) failed.");
    }
    const auto* rows = static_cast<const uint8*>(mapped.data);
    // The driver may pad rows. With 3 texels of 4 bytes and a row pitch of 16, row 2 is read at
    // byte 32 and stored at byte 24; without padding one copy does.
    if (mapped.rowPitch == rowBytes)
    {
        std::memcpy(read.bytes.data(), rows, read.bytes.size());
    }
    else
    {
        for (uint32 y = 0; y < desc.height; ++y)
        {
            std::memcpy(read.bytes.data() + y * rowBytes, rows + std::size_t{y} * mapped.rowPitch, rowBytes);
        }
    }
    context.unmap(*readBack, 0);
    MemoryWriter file;
    // The file is encoded in memory first, and a failed encode skips the save, so the path is not
    // touched then.
    return encode(read, file) && file.takeBytes().save(path);
}

} // namespace sorv
