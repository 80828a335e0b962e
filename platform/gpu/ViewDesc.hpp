#pragma once
// Descriptions of the views through which textures are read by shaders and
// written as render targets or depth-stencil buffers.

#include "platform/gpu/Format.hpp"

#include <cstdint>

namespace sorv::platform::gpu {

enum class SrvDimension : std::uint32_t
{
    Texture2D = 4,
    Texture2DMS = 6,
};

enum class RtvDimension : std::uint32_t
{
    Texture2D = 4,
    Texture2DMS = 6,
};

enum class DsvDimension : std::uint32_t
{
    Texture2D = 3,
    Texture2DMS = 5,
};

struct ShaderResourceViewDesc
{
    Format format = Format::Unknown;
    SrvDimension viewDimension = SrvDimension::Texture2D;
    std::uint32_t mostDetailedMip = 0;
    std::uint32_t mipLevels = 0xFFFFFFFF; // all levels from mostDetailedMip
};

struct RenderTargetViewDesc
{
    Format format = Format::Unknown;
    RtvDimension viewDimension = RtvDimension::Texture2D;
    std::uint32_t mipSlice = 0;
};

struct DepthStencilViewDesc
{
    Format format = Format::Unknown;
    DsvDimension viewDimension = DsvDimension::Texture2D;
    std::uint32_t flags = 0;
    std::uint32_t mipSlice = 0;
};

} // namespace sorv::platform::gpu
