// The packed state keys: their presets and the device descriptions they
// stand for.
#include "engine/graphics/StateDescriptions.hpp"
#include "engine/graphics/renderer2d/RenderState2D.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using gpu::Blend;
using gpu::BlendOp;

// Every row is checked against the full description, so a preset that has blending off must still
// carry the factors of alpha blending.
TEST(RenderStateKeys, BlendPresetsDescribeTheirFactorsOnTargetZero)
{
    struct Case
    {
        const char* name;
        BlendState key;
        bool enabled;
        Blend source;
        Blend destination;
        BlendOp operation;
    };
    // Subtract takes the source away from the destination, hence the reversed operation. Double
    // multiply adds source * destination twice: 0.5 over 0.5 gives 0.25 + 0.25 = 0.5, so a source
    // of one half leaves the target as it was.
    const Case cases[] = {
        {"alpha", BlendState::AlphaBlend, true, Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add},
        {"none", BlendState::NoBlend, false, Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add},
        {"add", BlendState::AddBlend, true, Blend::SrcAlpha, Blend::One, BlendOp::Add},
        {"subtract", BlendState::SubtractBlend, true, Blend::SrcAlpha, Blend::One, BlendOp::RevSubtract},
        {"multiply", BlendState::MultiplyBlend, true, Blend::Zero, Blend::SrcColor, BlendOp::Add},
        {"double multiply", BlendState::DoubleMultiplyBlend, true, Blend::DestColor, Blend::SrcColor, BlendOp::Add},
    };
    for (const Case& c : cases)
    {
        // Adds the row's name to each failure in this pass of the loop, as the expectations
        // themselves are the same for all rows.
        SCOPED_TRACE(c.name);
        const gpu::BlendDesc desc = DescribeState(c.key);
        EXPECT_FALSE(desc.alphaToCoverageEnable);
        EXPECT_FALSE(desc.independentBlendEnable);
        // With independent blending off, the entry for target zero applies to every bound target,
        // so the other entries need no check.
        const gpu::RenderTargetBlendDesc& target = desc.renderTarget[0];
        EXPECT_EQ(target.blendEnable, c.enabled);
        EXPECT_EQ(target.srcBlend, c.source);
        EXPECT_EQ(target.destBlend, c.destination);
        EXPECT_EQ(target.blendOp, c.operation);
        // The destination alpha stays as it was.
        EXPECT_EQ(target.srcBlendAlpha, Blend::Zero);
        EXPECT_EQ(target.destBlendAlpha, Blend::One);
        EXPECT_EQ(target.blendOpAlpha, BlendOp::Add);
        EXPECT_EQ(target.renderTargetWriteMask, gpu::ColorWrite::All);
        // Matching single fields does not show that the combination is one the device layer
        // accepts, so the whole description is validated too.
        EXPECT_TRUE(gpu::IsValid(desc));
    }
    // Alpha to coverage lives in byte 2.
    EXPECT_TRUE(DescribeState(BlendState{0x22092629}).alphaToCoverageEnable);
}

TEST(RenderStateKeys, RasterizerFlagsAndDepthBias)
{
    struct Case
    {
        RasterizerState key;
        gpu::FillMode fill;
        gpu::CullMode cull;
        bool frontCounterClockwise;
        bool scissor;
        bool multisample;
    };
    // The presets leave the winding and scissor flags off. The last row sets the six low bits
    // together, which is the one case here that turns both on, and adds a negative depth bias.
    const Case cases[] = {
        {RasterizerState::FilledBackCull, gpu::FillMode::Solid, gpu::CullMode::Back, false, false, true},
        {RasterizerState::FilledFrontCull, gpu::FillMode::Solid, gpu::CullMode::Front, false, false, true},
        {RasterizerState::FilledNoCull, gpu::FillMode::Solid, gpu::CullMode::None, false, false, true},
        {RasterizerState::WireBackCull, gpu::FillMode::Wireframe, gpu::CullMode::Back, false, false, true},
        {RasterizerState::WireFrontCull, gpu::FillMode::Wireframe, gpu::CullMode::Front, false, false, true},
        {RasterizerState::WireNoCull, gpu::FillMode::Wireframe, gpu::CullMode::None, false, false, true},
        {RasterizerState::FilledNoCullSmoothLines, gpu::FillMode::Solid, gpu::CullMode::None, false, false, false},
        {RasterizerState{0x3F, -5}, gpu::FillMode::Solid, gpu::CullMode::Back, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key.flags);
        const gpu::RasterizerDesc desc = DescribeState(c.key);
        EXPECT_EQ(desc.fillMode, c.fill);
        EXPECT_EQ(desc.cullMode, c.cull);
        EXPECT_EQ(desc.frontCounterClockwise, c.frontCounterClockwise);
        EXPECT_EQ(desc.scissorEnable, c.scissor);
        // Line antialiasing replaces multisampling.
        EXPECT_EQ(desc.multisampleEnable, c.multisample);
        // Exactly one of the two modes is on in each row. FilledNoCullSmoothLines is the row where
        // lines win and multisampling goes off.
        EXPECT_EQ(desc.antialiasedLineEnable, !c.multisample);
        // Compared with the key itself; the row with -5 shows that the sign survives the packing
        // and the conversion.
        EXPECT_EQ(desc.depthBias, c.key.depthBias);
        // Depth clipping and the slope bias do not follow from the flags: they keep these values
        // even in the row with all six low bits set.
        EXPECT_TRUE(desc.depthClipEnable);
        EXPECT_EQ(desc.slopeScaledDepthBias, 0.0f);
    }
}

TEST(RenderStateKeys, DepthPresetsAndStencilPresets)
{
    const gpu::DepthStencilDesc none = DescribeState(DepthStencilState::Preset(0));
    EXPECT_FALSE(none.depthEnable);
    EXPECT_EQ(none.depthWriteMask, gpu::DepthWriteMask::Zero);
    EXPECT_EQ(none.depthFunc, gpu::ComparisonFunc::Always);
    const gpu::DepthStencilDesc tested = DescribeState(DepthStencilState::Preset(1));
    EXPECT_TRUE(tested.depthEnable);
    EXPECT_EQ(tested.depthWriteMask, gpu::DepthWriteMask::All);
    // Larger depth values win, and an equal depth passes too, so a later draw at the same depth
    // covers the earlier one.
    EXPECT_EQ(tested.depthFunc, gpu::ComparisonFunc::GreaterEqual);
    // Testing without writing keeps the comparison but masks the write, so such draws leave the
    // stored depth unchanged for those that follow.
    EXPECT_EQ(DescribeState(DepthStencilState{DepthStencilState::DepthTestOnly, StencilState(StencilPreset::Off)})
                  .depthWriteMask,
              gpu::DepthWriteMask::Zero);
    // Writing without a test is a comparison that always passes. Switching depth off instead would
    // stop the writes as well.
    EXPECT_EQ(
        DescribeState(DepthStencilState{DepthStencilState::DepthWriteOnly, StencilState(StencilPreset::Off)}).depthFunc,
        gpu::ComparisonFunc::Always);

    struct Case
    {
        StencilPreset preset;
        bool enabled;
        gpu::StencilOp pass;
    };
    const Case cases[] = {
        {StencilPreset::Off, false, gpu::StencilOp::Keep},
        {StencilPreset::Increment, true, gpu::StencilOp::Incr},
        {StencilPreset::Decrement, true, gpu::StencilOp::Decr},
        {StencilPreset::Replace, true, gpu::StencilOp::Replace},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.preset));
        const StencilState stencil(c.preset);
        // Holds for the three presets that enable the stencil and not for Off. The command list
        // tests show what hangs on it: a change of this kind chooses the pixel mode again.
        EXPECT_EQ(stencil.stencilOnly(), c.enabled);
        const gpu::DepthStencilDesc desc = DescribeState(DepthStencilState{DepthStencilState::NoDepth, stencil});
        EXPECT_EQ(desc.stencilEnable, c.enabled);
        // All eight stencil bits are read and written, and the masks are the same when the stencil
        // is off.
        EXPECT_EQ(desc.stencilReadMask, 0xFF);
        EXPECT_EQ(desc.stencilWriteMask, 0xFF);
        // Both faces must act alike, because the presets without culling draw triangles of either
        // winding and these have to count the same.
        for (const gpu::DepthStencilOpDesc& face : {desc.frontFace, desc.backFace})
        {
            // The comparison passes everywhere, so the pass operation is the one that changes the
            // buffer. A pixel that fails the depth test leaves the stencil value alone.
            EXPECT_EQ(face.stencilFunc, gpu::ComparisonFunc::Always);
            EXPECT_EQ(face.stencilPassOp, c.pass);
            EXPECT_EQ(face.stencilFailOp, gpu::StencilOp::Keep);
            EXPECT_EQ(face.stencilDepthFailOp, gpu::StencilOp::Keep);
        }
        EXPECT_TRUE(gpu::IsValid(desc));
    }
    // Each nibble of the stencil word lands in its own place.
    const gpu::DepthStencilDesc mixed = DescribeState(DepthStencilState{0x00070101, StencilState(0x36254371)});
    // The two comparisons differ from each other and so do the four operations, so two fields
    // swapped within a face or between the faces would fail one of these lines.
    EXPECT_EQ(mixed.frontFace.stencilFunc, gpu::ComparisonFunc::Equal);
    EXPECT_EQ(mixed.frontFace.stencilPassOp, gpu::StencilOp::IncrSat);
    EXPECT_EQ(mixed.frontFace.stencilFailOp, gpu::StencilOp::DecrSat);
    EXPECT_EQ(mixed.backFace.stencilFunc, gpu::ComparisonFunc::Less);
    EXPECT_EQ(mixed.backFace.stencilPassOp, gpu::StencilOp::Invert);
    EXPECT_EQ(mixed.backFace.stencilFailOp, gpu::StencilOp::Replace);
}

TEST(RenderStateKeys, SamplersCompareOnlyWithTheShadowFilter)
{
    const gpu::SamplerDesc linear = DescribeState(SamplerState::RepeatLinear);
    EXPECT_EQ(linear.filter, gpu::Filter::MinMagMipLinear);
    EXPECT_EQ(linear.addressU, gpu::TextureAddressMode::Wrap);
    EXPECT_EQ(linear.addressV, gpu::TextureAddressMode::Wrap);
    EXPECT_EQ(linear.addressW, gpu::TextureAddressMode::Wrap);
    // Set for the linear filter as well, although it takes effect only with anisotropic filtering.
    // The shadow sampler below has 1.
    EXPECT_EQ(linear.maxAnisotropy, 16u);
    EXPECT_EQ(linear.comparisonFunc, gpu::ComparisonFunc::Never);
    EXPECT_EQ(linear.minLOD, 0.0f);
    // Together with a minimum of zero this leaves the whole mip chain open, with no level cut off
    // at the small end.
    EXPECT_EQ(linear.maxLOD, std::numeric_limits<float>::max());
    EXPECT_EQ(linear.borderColor, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(DescribeState(SamplerState::MirroredAniso).addressV, gpu::TextureAddressMode::Mirror);
    EXPECT_EQ(DescribeState(SamplerState::EdgeClampPoint).filter, gpu::Filter::MinMagMipPoint);

    // The shadow map's sampler: border on all three axes, a white border.
    const gpu::SamplerDesc shadow = DescribeState(SamplerState{0x01940444, 0xFFFFFFFF});
    // The comparison comes with the filter in this key: a lookup yields whether the reference is
    // less than or equal to the stored depth, not the depth itself.
    EXPECT_EQ(shadow.comparisonFunc, gpu::ComparisonFunc::LessEqual);
    // The shadow sampler has no lower limit on the mip level, unlike the zero of the plain
    // samplers.
    EXPECT_EQ(shadow.minLOD, std::numeric_limits<float>::lowest());
    EXPECT_EQ(shadow.addressW, gpu::TextureAddressMode::Border);
    EXPECT_EQ(shadow.maxAnisotropy, 1u);
    EXPECT_EQ(shadow.borderColor, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(gpu::IsValid(shadow));

    // Border bytes are red, green, blue, alpha from the lowest.
    const gpu::SamplerDesc border = DescribeState(SamplerState{0x10150444, 0x80FF0033});
    // White could not reveal a wrong channel order, as its four bytes are equal. Here they differ:
    // 0x33 is 51 and 51 / 255 = 0.2, then 0, 1, and 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(border.borderColor[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(border.borderColor[1], 0.0f);
    EXPECT_FLOAT_EQ(border.borderColor[2], 1.0f);
    EXPECT_FLOAT_EQ(border.borderColor[3], 0x80 / 255.0f);
    // The low half of this key equals that of the shadow sampler, 0x0444, so border addressing
    // alone does not turn the comparison on.
    EXPECT_EQ(border.comparisonFunc, gpu::ComparisonFunc::Never);
}

TEST(RenderStateKeys, TheTwo2DPresets)
{
    const RenderState2D frame = RenderState2D::Default(0);
    EXPECT_EQ(frame.transform, Mat3x2::Identity());
    EXPECT_EQ(frame.blend, BlendState::AlphaBlend);
    EXPECT_EQ(frame.rasterizer, RasterizerState::FilledNoCull);
    EXPECT_EQ(frame.depthStencil, DepthStencilState::Preset(0));
    EXPECT_EQ(frame.scissorRect, Rect(0, 0, 0, 0));
    EXPECT_EQ(frame.vertexSamplers, SamplerStateArray());
    EXPECT_EQ(frame.pixelSamplers, SamplerStateArray());
    EXPECT_EQ(frame.depth, 0);
    EXPECT_EQ(frame.stencilReference, 0);
    // Equality with a default array says only that the two agree. Reading each slot pins what that
    // default is.
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        EXPECT_EQ(frame.pixelSamplers[slot], SamplerState::RepeatLinear);
    }

    const RenderState2D other = RenderState2D::Default(1);
    EXPECT_EQ(other.rasterizer, RasterizerState::FilledBackCull);
    // Depth and stencil are compared as separate halves, so a failure shows which of the two is
    // wrong.
    EXPECT_EQ(other.depthStencil.depth, DepthStencilState::DepthTestAndWrite);
    EXPECT_EQ(other.depthStencil.stencil, StencilState(StencilPreset::Off));
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        // Pixel slots 0 to 3 get the anisotropic sampler and the rest stay linear; the vertex
        // stage has no such split.
        EXPECT_EQ(other.pixelSamplers[slot], slot < 4 ? SamplerState::RepeatAniso : SamplerState::RepeatLinear);
        EXPECT_EQ(other.vertexSamplers[slot], SamplerState::RepeatLinear);
    }
    // A number beyond the two presets is accepted and gives the same state as 1.
    EXPECT_EQ(RenderState2D::Default(7), other);
}

} // namespace
} // namespace sorv
