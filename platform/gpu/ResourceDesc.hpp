#pragma once
// Descriptions of buffers and 2D textures, and of the memory that fills,
// maps and copies them.

#include "platform/gpu/Format.hpp"

#include <cstdint>

namespace sorv::platform::gpu {

enum class Usage : std::uint32_t
{
    Default = 0,   // GPU reads and writes
    Immutable = 1, // made once from initial data
    Dynamic = 2,   // the CPU rewrites it through map (buffers)
    Staging = 3,   // CPU memory that copies move to and from the GPU
};

namespace BindFlag {
inline constexpr std::uint32_t VertexBuffer = 0x1;
inline constexpr std::uint32_t IndexBuffer = 0x2;
inline constexpr std::uint32_t ConstantBuffer = 0x4;
inline constexpr std::uint32_t ShaderResource = 0x8;
inline constexpr std::uint32_t RenderTarget = 0x20;
inline constexpr std::uint32_t DepthStencil = 0x40;
} // namespace BindFlag

namespace CpuAccess {
inline constexpr std::uint32_t Write = 0x10000;
inline constexpr std::uint32_t Read = 0x20000;
} // namespace CpuAccess

struct SampleDesc
{
    std::uint32_t count = 1;
    std::uint32_t quality = 0;
};

struct Texture2DDesc
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1; // 0: the full chain down to 1 x 1
    std::uint32_t arraySize = 1;
    Format format = Format::Unknown;
    SampleDesc sampleDesc;
    Usage usage = Usage::Default;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
    std::uint32_t miscFlags = 0;
};

struct BufferDesc
{
    std::uint32_t byteWidth = 0;
    Usage usage = Usage::Default;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
    std::uint32_t miscFlags = 0;
    std::uint32_t structureByteStride = 0;
};

// Initial contents of one subresource (one mip level of a texture).
struct SubresourceData
{
    const void* data = nullptr;
    std::uint32_t rowPitch = 0;
    std::uint32_t slicePitch = 0;
};

enum class MapType : std::uint32_t
{
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    WriteDiscard = 4,
    WriteNoOverwrite = 5,
};

namespace MapFlag {
// Fail with Result::WasStillDrawing instead of waiting for the GPU.
inline constexpr std::uint32_t DoNotWait = 0x100000;
} // namespace MapFlag

struct MappedSubresource
{
    void* data = nullptr;
    std::uint32_t rowPitch = 0;
    std::uint32_t depthPitch = 0;
};

// A region of a subresource: left, top, front inclusive; right, bottom, back exclusive.
struct Box
{
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t front = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    std::uint32_t back = 1;
};

namespace ClearFlag {
inline constexpr std::uint32_t Depth = 0x1;
inline constexpr std::uint32_t Stencil = 0x2;
} // namespace ClearFlag

// Number of levels of the full mip chain of a texture of this size.
std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height);

} // namespace sorv::platform::gpu
