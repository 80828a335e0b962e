/*
 * Checks the rules that descriptions of textures, buffers, views, input layouts and pipeline
 * states must meet, using plain structs and no drawing. The Validate functions answer with a
 * Result, and ValidateTexture2D also fills in values left open in the description it is given.
 * ResolveView and BindInputLayout return the completed view or layout, or nothing on refusal,
 * while IsValid gives a plain yes or no. Most tests start from an acceptable description and spoil
 * it, so that a refusal points at one rule.
 */
#include "platform/gpu/Validation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

// The starting point for the texture tests: a colour texture that can be both drawn to and read.
// Fields not set here keep their defaults, so a change to those defaults reaches every test that
// uses it.
Texture2DDesc RenderTexture(std::uint32_t width, std::uint32_t height, Format format)
{
    Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.bindFlags = BindFlag::RenderTarget | BindFlag::ShaderResource;
    return desc;
}

TEST(ValidationTest, TextureDescriptionsTheDeviceRefuses)
{
    struct Case
    {
        const char* what;
        Texture2DDesc desc;
    };
    // Each case changes a fresh copy of a valid 16 x 16 texture. Its full chain has five levels
    // (16, 8, 4, 2, 1), which is why six are too many.
    const auto with = [](auto change)
    {
        Texture2DDesc desc = RenderTexture(16, 16, Format::R8G8B8A8_Unorm);
        change(desc);
        return desc;
    };
    const Case cases[] = {
        {"zero width", with([](Texture2DDesc& d) { d.width = 0; })},
        {"too wide", with([](Texture2DDesc& d) { d.width = 16385; })},
        {"unknown format", with([](Texture2DDesc& d) { d.format = static_cast<Format>(3); })},
        {"view-only format", with([](Texture2DDesc& d) { d.format = Format::R24_Unorm_X8_Typeless; })},
        {"more levels than the chain", with([](Texture2DDesc& d) { d.mipLevels = 6; })},
        {"depth format as colour target", with([](Texture2DDesc& d) { d.format = Format::D24_Unorm_S8_Uint; })},
        {"readable depth buffer not typeless", with(
                                                   [](Texture2DDesc& d)
                                                   {
                                                       // Both fields have to change: a depth buffer that
                                                       // shaders also read needs a typeless format.
                                                       // R24G8_Typeless with these same flags is accepted
                                                       // in the test of views.
                                                       d.format = Format::D24_Unorm_S8_Uint;
                                                       d.bindFlags = BindFlag::DepthStencil | BindFlag::ShaderResource;
                                                   })},
        {"three samples", with([](Texture2DDesc& d) { d.sampleDesc.count = 3; })},
        {"multisampled with levels", with(
                                         [](Texture2DDesc& d)
                                         {
                                             d.sampleDesc.count = 4;
                                             d.mipLevels = 2;
                                         })},
        {"immutable without data", with(
                                       [](Texture2DDesc& d)
                                       {
                                           // The description is fine in itself; what is missing is
                                           // the data, as the loop passes none. The same usage and
                                           // flags pass with one row set in the test of initial
                                           // data.
                                           d.usage = Usage::Immutable;
                                           d.bindFlags = BindFlag::ShaderResource;
                                       })},
        {"staging bound to the pipeline", with(
                                              [](Texture2DDesc& d)
                                              {
                                                  // The bind flags inherited from RenderTexture are
                                                  // what is wrong here. Read access is set so that the
                                                  // CPU flags are not the reason.
                                                  d.usage = Usage::Staging;
                                                  d.cpuAccessFlags = CpuAccess::Read;
                                              })},
        {"dynamic texture", with(
                                [](Texture2DDesc& d)
                                {
                                    // Usage, binding and CPU access agree with each other, yet a
                                    // dynamic texture is refused all the same. Dynamic buffers
                                    // with write access are accepted.
                                    d.usage = Usage::Dynamic;
                                    d.bindFlags = BindFlag::ShaderResource;
                                    d.cpuAccessFlags = CpuAccess::Write;
                                })},
        {"vertex buffer bind", with([](Texture2DDesc& d) { d.bindFlags |= BindFlag::VertexBuffer; })},
    };
    for (const Case& c : cases)
    {
        // Copied because ValidateTexture2D writes to the description it checks, and the cases are
        // const.
        Texture2DDesc desc = c.desc;
        EXPECT_EQ(ValidateTexture2D(desc, {}), Result::InvalidArg) << c.what;
    }
}

TEST(ValidationTest, MipLevelsZeroMeansTheFullChain)
{
    struct Case
    {
        std::uint32_t width, height, levels;
    };
    // The longer side decides, halved and rounded down until it reaches 1: 300, 150, 75, 37, 18,
    // 9, 4, 2, 1 makes nine levels, although the side of 7 gets to 1 after three.
    for (const Case& c : {Case{1, 1, 1}, Case{256, 128, 9}, Case{300, 7, 9}})
    {
        Texture2DDesc desc = RenderTexture(c.width, c.height, Format::R8G8B8A8_Unorm);
        desc.mipLevels = 0;
        ASSERT_EQ(ValidateTexture2D(desc, {}), Result::Ok);
        EXPECT_EQ(desc.mipLevels, c.levels) << c.width << " x " << c.height;
    }
}

TEST(ValidationTest, InitialDataNeedsEveryLevelWithRowsLongEnough)
{
    const std::uint8_t pixels[64] = {};
    Texture2DDesc desc = RenderTexture(4, 2, Format::R8G8B8A8_Unorm);
    desc.usage = Usage::Immutable;
    desc.bindFlags = BindFlag::ShaderResource;
    // Four texels of four bytes need 16 bytes a row, so a pitch of 16 just fits and the 15 below
    // is one byte short.
    const SubresourceData rows{pixels, 16, 0};
    EXPECT_EQ(ValidateTexture2D(desc, std::span(&rows, 1)), Result::Ok);
    const SubresourceData shortRows{pixels, 15, 0};
    EXPECT_EQ(ValidateTexture2D(desc, std::span(&shortRows, 1)), Result::InvalidArg);
    // Now two levels are asked for but data for one is given. Partial data is refused, not filled
    // in.
    desc.mipLevels = 2;
    EXPECT_EQ(ValidateTexture2D(desc, std::span(&rows, 1)), Result::InvalidArg);
    Texture2DDesc depth;
    depth.width = 4;
    depth.height = 2;
    depth.format = Format::D24_Unorm_S8_Uint;
    depth.bindFlags = BindFlag::DepthStencil;
    // The same rows that suited the colour texture are refused here, since a depth buffer takes no
    // initial data.
    EXPECT_EQ(ValidateTexture2D(depth, std::span(&rows, 1)), Result::InvalidArg);
}

TEST(ValidationTest, BufferDescriptions)
{
    BufferDesc constants{65536, Usage::Dynamic, BindFlag::ConstantBuffer, CpuAccess::Write};
    EXPECT_EQ(ValidateBuffer(constants, nullptr), Result::Ok);
    // 65552 is 65536 + 16: still a multiple of 16, so it is the size limit that refuses it. The 20
    // below is small enough but no multiple of 16.
    constants.byteWidth = 65552;
    EXPECT_EQ(ValidateBuffer(constants, nullptr), Result::InvalidArg);
    constants.byteWidth = 20;
    EXPECT_EQ(ValidateBuffer(constants, nullptr), Result::InvalidArg);
    const BufferDesc dynamicWithoutWrite{64, Usage::Dynamic, BindFlag::VertexBuffer, 0};
    EXPECT_EQ(ValidateBuffer(dynamicWithoutWrite, nullptr), Result::InvalidArg);
    // A constant buffer cannot share its memory with another binding, even when size and usage are
    // fine.
    const BufferDesc mixedConstant{64, Usage::Default, BindFlag::ConstantBuffer | BindFlag::VertexBuffer, 0};
    EXPECT_EQ(ValidateBuffer(mixedConstant, nullptr), Result::InvalidArg);
}

TEST(ValidationTest, ViewsTakeTheTexturesFormatOrTheTypelessPairs)
{
    Texture2DDesc shadowDesc;
    shadowDesc.width = shadowDesc.height = 8;
    shadowDesc.format = Format::R24G8_Typeless;
    shadowDesc.bindFlags = BindFlag::DepthStencil | BindFlag::ShaderResource;
    ASSERT_EQ(ValidateTexture2D(shadowDesc, {}), Result::Ok);
    const Texture2D shadow(shadowDesc);
    // A typeless texture needs the view's format spelled out.
    EXPECT_FALSE(ResolveView(shadow, static_cast<const ShaderResourceViewDesc*>(nullptr)));
    // One typeless texture serves two views: the shader reads depth through R24_Unorm_X8_Typeless,
    // and the depth stage writes through D24_Unorm_S8_Uint.
    ShaderResourceViewDesc depthRead{Format::R24_Unorm_X8_Typeless, SrvDimension::Texture2D, 0, 1};
    EXPECT_TRUE(ResolveView(shadow, &depthRead));
    DepthStencilViewDesc depthWrite{Format::D24_Unorm_S8_Uint, DsvDimension::Texture2D, 0, 0};
    EXPECT_TRUE(ResolveView(shadow, &depthWrite));

    Texture2DDesc sceneDesc = RenderTexture(8, 8, Format::R8G8B8A8_Unorm);
    sceneDesc.sampleDesc.count = 4;
    const Texture2D scene(sceneDesc);
    // With no description the view is derived from the texture, and four samples must lead to the
    // multisampled dimension.
    const auto view = ResolveView(scene, static_cast<const RenderTargetViewDesc*>(nullptr));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->viewDimension, RtvDimension::Texture2DMS);
    // The dimension is right, so the format alone is at fault: a texture with a full format does
    // not accept even its sRGB twin. The next view has the right format and the wrong dimension.
    RenderTargetViewDesc srgb{Format::R8G8B8A8_Unorm_SRGB, RtvDimension::Texture2DMS, 0};
    EXPECT_FALSE(ResolveView(scene, &srgb));
    RenderTargetViewDesc singleSampled{Format::R8G8B8A8_Unorm, RtvDimension::Texture2D, 0};
    EXPECT_FALSE(ResolveView(scene, &singleSampled));
}

TEST(ValidationTest, LayoutsFeedEveryShaderInputAndAppendOffsets)
{
    ShaderReflection shader;
    shader.inputs = {{"POSITION", 0, 0}, {"COLOR", 0, 2}};
    // The shader does not read TEXCOORD, so it is left out of the result but still takes up room:
    // POSITION fills bytes 0 to 7, TEXCOORD 8 to 15, and COLOR starts at 16. The lower-case
    // "position" must match as well.
    const InputElementDesc elements[] = {
        {"position", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, Format::R32G32_Float, 0, AppendAlignedElement, InputClassification::PerVertex, 0},
        {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, AppendAlignedElement, InputClassification::PerVertex, 0},
    };
    const auto bound = BindInputLayout(elements, shader);
    ASSERT_TRUE(bound);
    ASSERT_EQ(bound->size(), 2u);
    EXPECT_EQ((*bound)[1].desc.alignedByteOffset, 16u);
    // The location comes from the shader's table, not from the element's place in the list.
    EXPECT_EQ((*bound)[1].location, 2u);

    // An input that no element feeds refuses the whole layout, whereas an element that no input
    // reads is simply dropped.
    shader.inputs.push_back({"NORMAL", 0, 3});
    EXPECT_FALSE(BindInputLayout(elements, shader));
    // The last value is the instance step rate, which must be 0 for data that advances per vertex.
    const InputElementDesc stepped[] = {
        {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 1},
    };
    shader.inputs = {{"POSITION", 0, 0}};
    EXPECT_FALSE(BindInputLayout(stepped, shader));
}

TEST(ValidationTest, StateDescriptionsWithValuesOutOfRange)
{
    // Each description below is a default one with a single field changed. The casts produce
    // values that the enums do not name, as a careless caller could.
    BlendDesc blend;
    blend.renderTarget[0].srcBlend = static_cast<Blend>(12);
    EXPECT_FALSE(IsValid(blend));
    BlendDesc colourForAlpha;
    // SrcColor is a proper Blend value, but a colour factor has no meaning for the alpha channel,
    // so a check of the enum's range is not enough.
    colourForAlpha.renderTarget[0].srcBlendAlpha = Blend::SrcColor;
    EXPECT_FALSE(IsValid(colourForAlpha));
    RasterizerDesc rasterizer;
    rasterizer.fillMode = static_cast<FillMode>(0);
    EXPECT_FALSE(IsValid(rasterizer));
    DepthStencilDesc depth;
    depth.depthFunc = static_cast<ComparisonFunc>(0);
    EXPECT_FALSE(IsValid(depth));
    SamplerDesc sampler;
    for (std::uint32_t filter : {0x00u, 0x15u, 0x55u, 0x94u, 0xD5u})
    {
        sampler.filter = filter;
        EXPECT_TRUE(IsValid(sampler)) << filter;
    }
    // Valid filters do not form one range: 0x02 is refused although 0x00 and 0x15 pass, and 0x56
    // although 0x55 does. A simple upper bound would let these through.
    for (std::uint32_t filter : {0x02u, 0x56u, 0x100u, 0x194u})
    {
        sampler.filter = filter;
        EXPECT_FALSE(IsValid(sampler)) << filter;
    }
}

} // namespace
} // namespace sorv::platform::gpu
