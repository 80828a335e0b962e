#pragma once
// Descriptions of the fixed-function pipeline state: blending,
// rasterization, depth and stencil, texture sampling, and the primitive,
// viewport and scissor settings. The defaults are the state a context has
// when nothing is bound.

#include <array>
#include <cstdint>

namespace sorv::platform::gpu {

enum class Blend : std::uint32_t
{
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BlendFactor = 14,
    InvBlendFactor = 15,
    Src1Color = 16,
    InvSrc1Color = 17,
    Src1Alpha = 18,
    InvSrc1Alpha = 19,
};

enum class BlendOp : std::uint32_t
{
    Add = 1,
    Subtract = 2,
    RevSubtract = 3,
    Min = 4,
    Max = 5,
};

namespace ColorWrite {
inline constexpr std::uint8_t Red = 1;
inline constexpr std::uint8_t Green = 2;
inline constexpr std::uint8_t Blue = 4;
inline constexpr std::uint8_t Alpha = 8;
inline constexpr std::uint8_t All = 15;
} // namespace ColorWrite

struct RenderTargetBlendDesc
{
    bool blendEnable = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    BlendOp blendOp = BlendOp::Add;
    Blend srcBlendAlpha = Blend::One;
    Blend destBlendAlpha = Blend::Zero;
    BlendOp blendOpAlpha = BlendOp::Add;
    std::uint8_t renderTargetWriteMask = ColorWrite::All;
};

inline constexpr std::uint32_t MaxRenderTargets = 8;

struct BlendDesc
{
    bool alphaToCoverageEnable = false;
    bool independentBlendEnable = false; // false: target 0's settings apply to all
    std::array<RenderTargetBlendDesc, MaxRenderTargets> renderTarget{};
};

enum class FillMode : std::uint32_t
{
    Wireframe = 2,
    Solid = 3,
};

enum class CullMode : std::uint32_t
{
    None = 1,
    Front = 2,
    Back = 3,
};

struct RasterizerDesc
{
    FillMode fillMode = FillMode::Solid;
    CullMode cullMode = CullMode::Back;
    bool frontCounterClockwise = false; // false: triangles clockwise on screen face the viewer
    std::int32_t depthBias = 0;
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
    bool antialiasedLineEnable = false;
};

enum class ComparisonFunc : std::uint32_t
{
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp : std::uint32_t
{
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4, // increment, stopping at the largest value
    DecrSat = 5, // decrement, stopping at 0
    Invert = 6,
    Incr = 7, // increment, wrapping to 0
    Decr = 8, // decrement, wrapping to the largest value
};

enum class DepthWriteMask : std::uint32_t
{
    Zero = 0,
    All = 1,
};

struct DepthStencilOpDesc
{
    StencilOp stencilFailOp = StencilOp::Keep;
    StencilOp stencilDepthFailOp = StencilOp::Keep;
    StencilOp stencilPassOp = StencilOp::Keep;
    ComparisonFunc stencilFunc = ComparisonFunc::Always;
};

struct DepthStencilDesc
{
    bool depthEnable = true;
    DepthWriteMask depthWriteMask = DepthWriteMask::All;
    ComparisonFunc depthFunc = ComparisonFunc::Less;
    bool stencilEnable = false;
    std::uint8_t stencilReadMask = 0xFF;
    std::uint8_t stencilWriteMask = 0xFF;
    DepthStencilOpDesc frontFace;
    DepthStencilOpDesc backFace;
};

// Filter numbers: bit 0 linear mip filtering, bit 2 linear magnification,
// bit 4 linear minification, 0x40 anisotropic (with 0x15), 0x80 comparison.
namespace Filter {
inline constexpr std::uint32_t MinMagMipPoint = 0x00;
inline constexpr std::uint32_t MinMagMipLinear = 0x15;
inline constexpr std::uint32_t Anisotropic = 0x55;
inline constexpr std::uint32_t ComparisonMinMagLinearMipPoint = 0x94;

constexpr bool MipLinear(std::uint32_t filter)
{
    return (filter & 0x01) != 0;
}
constexpr bool MagLinear(std::uint32_t filter)
{
    return (filter & 0x04) != 0;
}
constexpr bool MinLinear(std::uint32_t filter)
{
    return (filter & 0x10) != 0;
}
constexpr bool IsAnisotropic(std::uint32_t filter)
{
    return (filter & 0x40) != 0;
}
constexpr bool IsComparison(std::uint32_t filter)
{
    return (filter & 0x180) == 0x80;
}
// The numbers above and nothing else (min/max reduction filters are not offered).
constexpr bool IsValid(std::uint32_t filter)
{
    const std::uint32_t base = filter & ~0x80u;
    return filter <= 0xD5 && (base == 0x55 || (base & ~0x15u) == 0);
}
} // namespace Filter

enum class TextureAddressMode : std::uint32_t
{
    Wrap = 1,
    Mirror = 2,
    Clamp = 3,
    Border = 4,
    MirrorOnce = 5,
};

struct SamplerDesc
{
    std::uint32_t filter = Filter::MinMagMipLinear;
    TextureAddressMode addressU = TextureAddressMode::Clamp;
    TextureAddressMode addressV = TextureAddressMode::Clamp;
    TextureAddressMode addressW = TextureAddressMode::Clamp;
    float mipLODBias = 0.0f;
    std::uint32_t maxAnisotropy = 1;
    ComparisonFunc comparisonFunc = ComparisonFunc::Never;
    std::array<float, 4> borderColor{1.0f, 1.0f, 1.0f, 1.0f};
    float minLOD = -3.402823466e+38f;
    float maxLOD = 3.402823466e+38f;
};

enum class PrimitiveTopology : std::uint32_t
{
    Undefined = 0,
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
};

// In target pixels from the top-left corner; depth range 0 (near the
// clip plane z = 0) to 1.
struct Viewport
{
    float topLeftX = 0.0f;
    float topLeftY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

// In target pixels: left and top inclusive, right and bottom exclusive.
struct ScissorRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

bool IsValid(const BlendDesc& desc);
bool IsValid(const RasterizerDesc& desc);
bool IsValid(const DepthStencilDesc& desc);
bool IsValid(const SamplerDesc& desc);

} // namespace sorv::platform::gpu
