// What the 3D renderers ask of the OpenGL back end beyond single draws:
// per-instance data read from a start instance, a depth map written by a
// depth-only pass and read back through a comparison sampler, and the
// topology changing from one draw to the next.
#include "GLFixture.hpp"

#include <cstring>

namespace sorv::platform::gpu::test {
namespace {

using ::testing::ElementsAre;

// A unit square moved by a per-instance offset, coloured per instance.
constexpr char InstancedVertexShader[] = R"(//! stage vertex
//! cbuffer TargetSize 0
//! input POSITION 0 0
//! input TEXCOORD 0 1
//! input COLOR 0 2
#version 450 core
layout(std140) uniform TargetSize { vec4 size; };
layout(location = 0) in vec2 corner;
layout(location = 1) in vec2 offset;
layout(location = 2) in vec4 color;
layout(location = 0) out vec4 vColor;
void main()
{
    vec2 position = corner + offset;
    gl_Position = vec4(position.x * 2.0 / size.x - 1.0, 1.0 - position.y * 2.0 / size.y, 0.0, 1.0);
    vColor = color;
}
)";

// Compares a fixed depth of 0.75 with the map: 1 where 0.75 <= map.
constexpr char ShadowComparePixelShader[] = R"(//! stage pixel
//! texture depthMap 0 0
//! outputs 1
#version 450 core
uniform sampler2DShadow depthMap;
layout(location = 1) in vec2 vUV;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(texture(depthMap, vec3(vUV, 0.75)), 0.0, 0.0, 1.0); }
)";

// Comparison with point sampling: each sample is 0 or 1.
constexpr std::uint32_t ComparisonPoint = 0x80;

struct InstanceData
{
    float x, y;
    std::array<std::uint8_t, 4> color;
};

class GLPassesTest : public GLFixture
{
protected:
    std::shared_ptr<Buffer> makeBuffer(const void* data, std::uint32_t bytes, std::uint32_t bindFlags)
    {
        BufferDesc desc;
        desc.byteWidth = bytes;
        desc.bindFlags = bindFlags;
        const SubresourceData initial{data, bytes, 0};
        auto buffer = device->createBuffer(desc, &initial).object;
        EXPECT_TRUE(buffer);
        return buffer;
    }

    // Binds the instanced shaders over a target of width x height, with the
    // square's corners in slot 0 and the instances in slot 1.
    void bindInstancedPipeline(std::uint32_t width, std::uint32_t height, std::uint32_t stepRate,
                               const std::vector<InstanceData>& instances)
    {
        auto vertexShader = device->createVertexShader(AsBytes(InstancedVertexShader)).object;
        auto pixelShader = device->createPixelShader(AsBytes(ColorPixelShader)).object;
        const InputElementDesc elements[] = {
            {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
            {"TEXCOORD", 0, Format::R32G32_Float, 1, 0, InputClassification::PerInstance, stepRate},
            {"COLOR", 0, Format::R8G8B8A8_Unorm, 1, 8, InputClassification::PerInstance, stepRate},
        };
        auto layout = device->createInputLayout(elements, AsBytes(InstancedVertexShader)).object;
        ASSERT_TRUE(vertexShader && pixelShader && layout) << joinedDiagnostics();

        const std::array<float, 4> size{static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
        m_constants = makeBuffer(size.data(), 16, BindFlag::ConstantBuffer);
        // Two triangles of a 2 x 2 square, clockwise on screen, and their indices.
        const float corners[] = {0, 0, 2, 0, 0, 2, 2, 2};
        const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        m_corners = makeBuffer(corners, sizeof(corners), BindFlag::VertexBuffer);
        m_indices = makeBuffer(indices, sizeof(indices), BindFlag::IndexBuffer);
        m_instances = makeBuffer(instances.data(), static_cast<std::uint32_t>(instances.size() * sizeof(InstanceData)),
                                 BindFlag::VertexBuffer);

        const std::uint32_t strides[] = {8, sizeof(InstanceData)};
        const std::uint32_t offsets[] = {0, 0};
        context->iaSetInputLayout(layout);
        context->iaSetPrimitiveTopology(PrimitiveTopology::TriangleList);
        context->iaSetVertexBuffers(0, std::array{m_corners, m_instances}, strides, offsets);
        context->iaSetIndexBuffer(m_indices, Format::R16_Uint, 0);
        context->vsSetShader(vertexShader);
        context->vsSetConstantBuffers(0, std::array{m_constants});
        context->psSetShader(pixelShader);
        const Viewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
        context->rsSetViewports(std::span(&viewport, 1));
    }

    // The shadow map as the renderers make it: typeless storage, a D24 view
    // to write and an R24 view to sample.
    struct DepthMap
    {
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<DepthStencilView> depth;
        std::shared_ptr<ShaderResourceView> sampled;
    };

    DepthMap makeDepthMap(std::uint32_t width, std::uint32_t height)
    {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = Format::R24G8_Typeless;
        desc.bindFlags = BindFlag::DepthStencil | BindFlag::ShaderResource;
        DepthMap map;
        map.texture = device->createTexture2D(desc, {}).object;
        if (!map.texture)
        {
            ADD_FAILURE() << "no depth map: " << joinedDiagnostics();
            return map;
        }
        DepthStencilViewDesc depthDesc;
        depthDesc.format = Format::D24_Unorm_S8_Uint;
        map.depth = device->createDepthStencilView(map.texture, &depthDesc).object;
        ShaderResourceViewDesc sampledDesc;
        sampledDesc.format = Format::R24_Unorm_X8_Typeless;
        map.sampled = device->createShaderResourceView(map.texture, &sampledDesc).object;
        EXPECT_TRUE(map.depth && map.sampled) << joinedDiagnostics();
        return map;
    }

    // Writes depth 0.5 into the left half of the map cleared to 1, with no
    // colour target bound.
    void drawLeftHalfAtHalfDepth(const DepthMap& map, std::uint32_t width, std::uint32_t height)
    {
        context->clearDepthStencilView(*map.depth, ClearFlag::Depth | ClearFlag::Stencil, 1.0f, 0);
        context->omSetRenderTargets({}, map.depth);
        DepthStencilDesc always;
        always.depthFunc = ComparisonFunc::Always;
        context->omSetDepthStencilState(device->createDepthStencilState(always).object, 0);
        bindPipeline(NoOutputPixelShader, width, height, 0.5f);
        drawTriangles(rectangle(0, 0, static_cast<float>(width) / 2, static_cast<float>(height), Green));
        context->omSetRenderTargets({}, nullptr);
    }

    // A rectangle over the whole target whose texture coordinates run from
    // uFrom at its left edge to uTo at its right, v at 0.5.
    static std::vector<TestVertex> strip(float width, float height, float uFrom, float uTo)
    {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        return {{0, 0, uFrom, 0.5f, white},      {width, 0, uTo, 0.5f, white}, {0, height, uFrom, 0.5f, white},
                {0, height, uFrom, 0.5f, white}, {width, 0, uTo, 0.5f, white}, {width, height, uTo, 0.5f, white}};
    }

    static std::vector<std::uint8_t> redRow(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                            std::uint32_t y)
    {
        std::vector<std::uint8_t> row;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            row.push_back(pixelAt(pixels, width, x, y)[0]);
        }
        return row;
    }

private:
    std::shared_ptr<Buffer> m_constants;
    std::shared_ptr<Buffer> m_corners;
    std::shared_ptr<Buffer> m_indices;
    std::shared_ptr<Buffer> m_instances;
};

TEST_F(GLPassesTest, InstancedDrawsReadInstanceDataFromTheStartInstance)
{
    // Four instances, one 2 x 2 square each along an 8 x 2 target, red 10, 20, 30, 40.
    std::vector<InstanceData> instances;
    for (std::uint8_t i = 0; i < 4; ++i)
    {
        instances.push_back({2.0f * i, 0.0f, {static_cast<std::uint8_t>(10 * (i + 1)), 0, 0, 255}});
    }
    struct Case
    {
        bool indexed;
        std::uint32_t stepRate;
        std::uint32_t startInstance;
        std::uint32_t instanceCount;
        std::array<std::uint8_t, 4> squares; // red of each square, 0 where nothing drew
    };
    const Case cases[] = {
        {false, 1, 1, 2, {0, 20, 30, 0}},
        {true, 1, 1, 2, {0, 20, 30, 0}},
        {true, 1, 3, 1, {0, 0, 0, 40}},
        {true, 1, 0, 4, {10, 20, 30, 40}},
        // Two instances a datum: instances 0 and 1 both read datum 2, 2 and 3 datum 3.
        {true, 2, 2, 4, {0, 0, 30, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (c.indexed ? "indexed" : "not indexed") << ", step " << c.stepRate
                                          << ", start " << c.startInstance << ", count " << c.instanceCount);
        const Target target = makeTarget(8, 2);
        context->clearRenderTargetView(*target.view, {0, 0, 0, 1});
        context->omSetRenderTargets(std::array{target.view}, nullptr);
        bindInstancedPipeline(8, 2, c.stepRate, instances);
        if (c.indexed)
        {
            context->drawIndexedInstanced(6, c.instanceCount, 0, 0, c.startInstance);
        }
        else
        {
            // Without indices the four corners make the square as a strip.
            context->iaSetPrimitiveTopology(PrimitiveTopology::TriangleStrip);
            context->drawInstanced(4, c.instanceCount, 0, c.startInstance);
        }
        const std::vector<std::uint8_t> pixels = readBack(target.texture);
        for (std::uint32_t square = 0; square < 4; ++square)
        {
            SCOPED_TRACE(::testing::Message() << "square " << square);
            EXPECT_EQ(pixelAt(pixels, 8, 2 * square, 0)[0], c.squares[square]);
            EXPECT_EQ(pixelAt(pixels, 8, 2 * square + 1, 1)[0], c.squares[square]);
        }
    }
}

TEST_F(GLPassesTest, ComparisonSamplesOfADepthMapAfterADepthOnlyPassAndTheBorderOutsideIt)
{
    // The map is 4 x 4: depth 0.5 on its left half, 1 on its right. The
    // target's 8 pixels sample u from -0.5 to 1.5, so pixels 0, 1, 6 and 7
    // fall outside the map, 2 and 3 on its left half, 4 and 5 on its right.
    struct Case
    {
        float border;
        std::vector<std::uint8_t> row;
    };
    const Case cases[] = {
        {1.0f, {255, 255, 0, 0, 255, 255, 255, 255}},
        {0.0f, {0, 0, 0, 0, 255, 255, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "border " << c.border);
        const DepthMap map = makeDepthMap(4, 4);
        ASSERT_TRUE(map.sampled);
        drawLeftHalfAtHalfDepth(map, 4, 4);

        SamplerDesc compare;
        compare.filter = ComparisonPoint;
        compare.addressU = compare.addressV = compare.addressW = TextureAddressMode::Border;
        compare.comparisonFunc = ComparisonFunc::LessEqual;
        compare.borderColor = {c.border, c.border, c.border, c.border};
        const Target target = makeTarget(8, 1);
        context->clearRenderTargetView(*target.view, {0, 0, 1, 1});
        context->omSetRenderTargets(std::array{target.view}, nullptr);
        context->omSetDepthStencilState(nullptr, 0);
        bindPipeline(ShadowComparePixelShader, 8, 1);
        context->psSetShaderResources(0, std::array{map.sampled});
        context->psSetSamplers(0, std::array{device->createSamplerState(compare).object});
        drawTriangles(strip(8, 1, -0.5f, 1.5f));
        EXPECT_EQ(redRow(readBack(target.texture), 8, 0), c.row);
        context->psSetShaderResources(0, std::array<std::shared_ptr<ShaderResourceView>, 1>{});
    }
}

TEST_F(GLPassesTest, LinearComparisonAtTheEdgeOfTheDepthStepIsFractional)
{
    // Half way between texels 1 (depth 0.5) and 2 (depth 1) of a 4-wide map,
    // the two comparisons 0 and 1 are blended.
    const DepthMap map = makeDepthMap(4, 4);
    ASSERT_TRUE(map.sampled);
    drawLeftHalfAtHalfDepth(map, 4, 4);
    SamplerDesc compare;
    compare.filter = Filter::ComparisonMinMagLinearMipPoint;
    compare.addressU = compare.addressV = compare.addressW = TextureAddressMode::Border;
    compare.comparisonFunc = ComparisonFunc::LessEqual;
    const Target target = makeTarget(2, 1);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    context->omSetDepthStencilState(nullptr, 0);
    bindPipeline(ShadowComparePixelShader, 2, 1);
    context->psSetShaderResources(0, std::array{map.sampled});
    context->psSetSamplers(0, std::array{device->createSamplerState(compare).object});
    drawTriangles(strip(2, 1, 0.5f, 0.5f));
    EXPECT_NEAR(pixelAt(readBack(target.texture), 2, 0, 0)[0], 128, 2);
    context->psSetShaderResources(0, std::array<std::shared_ptr<ShaderResourceView>, 1>{});
}

TEST_F(GLPassesTest, EachDrawUsesTheTopologyBoundForIt)
{
    const Target target = makeTarget(8, 8);
    context->clearRenderTargetView(*target.view, {0, 0, 0, 1});
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(ColorPixelShader, 8, 8);
    drawTriangles(rectangle(0, 0, 8, 2, Green));

    // A line along the middle of row 4, then triangles again.
    context->iaSetPrimitiveTopology(PrimitiveTopology::LineList);
    drawTriangles({{0, 4.5f, 0, 0, Red}, {8, 4.5f, 0, 0, Red}});
    context->iaSetPrimitiveTopology(PrimitiveTopology::TriangleList);
    drawTriangles(rectangle(0, 6, 8, 8, Green));

    const std::vector<std::uint8_t> pixels = readBack(target.texture);
    for (std::uint32_t x = 0; x < 8; ++x)
    {
        SCOPED_TRACE(::testing::Message() << "column " << x);
        EXPECT_THAT(pixelAt(pixels, 8, x, 1), ElementsAre(0, 255, 0, 255));
        EXPECT_THAT(pixelAt(pixels, 8, x, 3), ElementsAre(0, 0, 0, 255));
        EXPECT_THAT(pixelAt(pixels, 8, x, 4), ElementsAre(255, 0, 0, 255));
        EXPECT_THAT(pixelAt(pixels, 8, x, 5), ElementsAre(0, 0, 0, 255));
        EXPECT_THAT(pixelAt(pixels, 8, x, 7), ElementsAre(0, 255, 0, 255));
    }
}

} // namespace
} // namespace sorv::platform::gpu::test
