/*
 * Checks pipeline state descriptions: each public IsValid overload tests the enum fields and
 * bounded numbers of one description and gives a plain yes or no. The enums are 32-bit numbers
 * underneath, so a cast can put anything into them; the InRange helpers compare the raw value with
 * the declared enumerators and must follow when one is added.
 */
#include "platform/gpu/StateDesc.hpp"

namespace sorv::platform::gpu {
namespace {

bool InRange(Blend blend)
{
    const auto value = static_cast<std::uint32_t>(blend);
    // The enumerators skip 12 and 13 and do not include 0, so a zero-filled description fails.
    return value >= 1 && value <= 19 && value != 12 && value != 13;
}

bool InRange(BlendOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 5;
}

bool InRange(ComparisonFunc func)
{
    const auto value = static_cast<std::uint32_t>(func);
    return value >= 1 && value <= 8;
}

bool InRange(StencilOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 8;
}

bool InRange(TextureAddressMode mode)
{
    const auto value = static_cast<std::uint32_t>(mode);
    return value >= 1 && value <= 5;
}

bool IsValid(const DepthStencilOpDesc& face)
{
    return InRange(face.stencilFailOp) && InRange(face.stencilDepthFailOp) && InRange(face.stencilPassOp) &&
           InRange(face.stencilFunc);
}

} // namespace

bool IsValid(const BlendDesc& desc)
{
    // Covers all eight targets, even those with blendEnable false or without effect because
    // independentBlendEnable is false: one bad value there rejects the description.
    for (const RenderTargetBlendDesc& target : desc.renderTarget)
    {
        if (!InRange(target.srcBlend) || !InRange(target.destBlend) || !InRange(target.blendOp) ||
            !InRange(target.srcBlendAlpha) || !InRange(target.destBlendAlpha) || !InRange(target.blendOpAlpha) ||
            target.renderTargetWriteMask > ColorWrite::All)
        {
            return false;
        }
        // Alpha factors name alpha, never colour.
        for (Blend alpha : {target.srcBlendAlpha, target.destBlendAlpha})
        {
            if (alpha == Blend::SrcColor || alpha == Blend::InvSrcColor || alpha == Blend::DestColor ||
                alpha == Blend::InvDestColor || alpha == Blend::Src1Color || alpha == Blend::InvSrc1Color)
            {
                return false;
            }
        }
    }
    return true;
}

bool IsValid(const RasterizerDesc& desc)
{
    return (desc.fillMode == FillMode::Solid || desc.fillMode == FillMode::Wireframe) &&
           (desc.cullMode == CullMode::None || desc.cullMode == CullMode::Front || desc.cullMode == CullMode::Back);
}

bool IsValid(const DepthStencilDesc& desc)
{
    return (desc.depthWriteMask == DepthWriteMask::Zero || desc.depthWriteMask == DepthWriteMask::All) &&
           InRange(desc.depthFunc) && IsValid(desc.frontFace) && IsValid(desc.backFace);
}

bool IsValid(const SamplerDesc& desc)
{
    // For the filter, 0x94 without the comparison bit is 0x14, made of linear bits, and passes;
    // 0x41 has the anisotropic bit without 0x15 and fails. Equal LOD bounds pass.
    return Filter::IsValid(desc.filter) && InRange(desc.addressU) && InRange(desc.addressV) && InRange(desc.addressW) &&
           InRange(desc.comparisonFunc) && desc.maxAnisotropy <= 16 && !(desc.minLOD > desc.maxLOD);
}

} // namespace sorv::platform::gpu
