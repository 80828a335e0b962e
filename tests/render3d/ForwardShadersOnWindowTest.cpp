// The forward mesh shaders (vertex shaders 5 and 6 with pixel shader 20) on
// a real window: one triangle over a float target, its constant blocks
// filled as the engine's structs lay them out, and the colour at one pixel
// compared with the formulas worked out here in C++: per-vertex lighting
// from the lights as given (directions not normalised, colours not made
// linear) interpolated to the pixel, the unlit colour made linear, and fog.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/InstancedMeshLayout.hpp"
#include "engine/render3d/MeshVertex.hpp"
#include "tests/render3d/LightFormulas.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace sorv::test {
namespace forward_shading {
namespace {

using namespace light_formulas;

using E = SorvantEngine;
namespace gpu = platform::gpu;
// The target is 8 x 8 pixels, so pixel (4, 4) has its centre at 4.5 / 8 x 2 - 1 = 0.125 in clip x.
// A change here moves PixelWorld and PixelWeights with it.
constexpr uint32 Size = 8;
constexpr double Floor = 0.5;

// One light of a scene. For a directional light, position holds the direction towards the light,
// and attenuation goes unread by LitCorner.
struct Light
{
    bool point = false;
    V3 position;
    V3 color;
    V3 attenuation;
};

// One drawing's inputs, read both by colorOf for the GPU and by ExpectedColor for the C++ answer.
// The defaults give a lit, fogless triangle without lights, so a case states only what it changes.
struct Scene
{
    bool lit = true;
    std::vector<Light> lights;
    std::array<double, 4> ambient{0.1, 0.2, 0.3, 0.5};
    std::array<double, 4> color{1, 0.5, 0.25, 0.8};
    V3 normal{0, 1, 0};
    // By default the eye is level with the triangle, which is the zero-height case of height fog.
    V3 eye{0.5, Floor, -2};
    int32 fogType = 0;
    std::array<float, 4> fog{};
    V3 fogColor{0.25, 0.5, 0.75};
};

// The triangle lies flat at height Floor; the view-projection shows world
// x across and world z up the target, so its three corners cover it.
constexpr std::array<V3, 3> Corners{{{-1, Floor, -1}, {-1, Floor, 3}, {3, Floor, -1}}};

// The centre of pixel (4, 4): clip x 0.125, clip y -0.125, and where that
// lies in the triangle.
constexpr V3 PixelWorld{0.125, Floor, -0.125};
// The weights follow the order of Corners: 0.5, 0.875 / 4 = 0.21875 and 1.125 / 4 = 0.28125. They
// sum to 1, so a colour equal at all corners comes through unchanged.
constexpr std::array<double, 3> PixelWeights{0.5, (-0.125 + 1) / 4, (0.125 + 1) / 4};

// Vertex shader 5's colour at one corner.
std::array<double, 4> LitCorner(const Scene& s, const V3& w)
{
    // The normal is brought to unit length, unlike the light's direction, so it must not be zero.
    const double length = std::sqrt(Dot(s.normal, s.normal));
    const V3 n{s.normal[0] / length, s.normal[1] / length, s.normal[2] / length};
    V3 c{s.ambient[0], s.ambient[1], s.ambient[2]};
    for (const Light& light : s.lights)
    {
        V3 term{};
        if (light.point)
        {
            term = PointTerm(n, {light.position[0] - w[0], light.position[1] - w[1], light.position[2] - w[2]},
                             light.color, light.attenuation);
        }
        else
        {
            // The direction as given, not normalised.
            const double facing = Saturate(Dot(n, light.position));
            for (std::size_t i = 0; i < 3; ++i)
            {
                term[i] = facing * light.color[i];
            }
        }
        for (std::size_t i = 0; i < 3; ++i)
        {
            // The cap applies to the running sum after each light, before the surface colour is
            // multiplied in, so a channel already at MaxLight stays there whatever later lights
            // add.
            c[i] = std::min(c[i] + term[i], MaxLight);
        }
    }
    // Alpha takes no light: it is the product of the two alphas, 0.8 x 0.5 = 0.4 with the
    // defaults.
    return {c[0] * s.color[0], c[1] * s.color[1], c[2] * s.color[2], s.color[3] * s.ambient[3]};
}

// What pixel (4, 4) shows: the corners' colours interpolated, then fog.
std::array<double, 4> ExpectedColor(const Scene& s)
{
    std::array<double, 4> c{};
    for (std::size_t corner = 0; corner < 3; ++corner)
    {
        std::array<double, 4> at{};
        if (s.lit)
        {
            at = LitCorner(s, Corners[corner]);
        }
        else
        {
            for (std::size_t i = 0; i < 3; ++i)
            {
                // The size is taken first because a negative base has no real power of 2.2: -0.25
                // gives 0.25^2.2, about 0.047. Alpha is passed on as it is.
                at[i] = std::pow(std::abs(s.color[i]), 2.2);
            }
            at[3] = s.color[3];
        }
        for (std::size_t i = 0; i < 4; ++i)
        {
            c[i] += PixelWeights[corner] * at[i];
        }
    }
    const V3 toEye{s.eye[0] - PixelWorld[0], s.eye[1] - PixelWorld[1], s.eye[2] - PixelWorld[2]};
    // Fog depends on the straight distance from eye to pixel, worked out at the pixel and not per
    // corner. For the default eye the offset is (0.375, 0, -1.875), so d is about 1.912.
    const double d = std::sqrt(Dot(toEye, toEye));
    const auto& p = s.fog;
    double visibility = 1;
    switch (s.fogType)
    {
    case 0:
        break;
    case 1:
        // With params 1.2 and 0.25 fog starts at d = 0.8 and hides everything from d = 4.8; at
        // 1.912 visibility is about 0.722.
        visibility = Saturate(p[0] - p[1] * d);
        break;
    case 2:
        visibility = std::exp(-p[0] * d);
        break;
    case 4:
    {
        // h is the pixel's height relative to the eye, negative when the eye looks down. With the
        // eye at 1.5, h = -1 and d is about 2.158; params 0.2 and 0.5 then give a column of about
        // 0.540 and a visibility of about 0.800.
        const double h = PixelWorld[1] - s.eye[1];
        // At the eye's height the column's limit, params[0] x d.
        const double column = h != 0 ? (1 - std::exp(-p[0] * d * h)) / h : p[0] * d;
        visibility = 1 - Saturate(p[1] * std::exp(-p[0] * s.eye[1]) * column);
        break;
    }
    default:
        // Type 3 lands here, as does any value without a case of its own. With a density of 0.3
        // and d of 1.912 visibility is exp(-0.329), about 0.720.
        visibility = std::exp(-(p[0] * d) * (p[0] * d));
        break;
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        // Visibility 1 keeps the colour and 0 leaves the fog colour alone. Alpha is left out, so
        // fog never changes it.
        c[i] = s.fogColor[i] + visibility * (c[i] - s.fogColor[i]);
    }
    return c;
}

std::shared_ptr<gpu::Buffer> VertexBuffer(gpu::Device& device, const void* data, uint32 bytes)
{
    gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.bindFlags = gpu::BindFlag::VertexBuffer;
    const gpu::SubresourceData initial{data, bytes, 0};
    return device.createBuffer(desc, &initial).object;
}

// Holds the constant blocks and the float target that all cases share. Since one test draws every
// case into them, colorOf refills the blocks, sets its state and clears the target on each call.
class ForwardShadersOnWindowTest : public GraphicsOnWindow
{
protected:
    void SetUp() override
    {
        GraphicsOnWindow::SetUp();
        ASSERT_TRUE(m_view.setSize(sizeof(ShaderConstants::ForwardView)));
        ASSERT_TRUE(m_fog.setSize(sizeof(ShaderConstants::ForwardFog)));
        gpu::Device& device = *engine->graphics().getDevice().getDevice();
        gpu::Texture2DDesc desc;
        desc.width = desc.height = Size;
        // A float target keeps values above 1 and enough precision for the comparison; its texel
        // is four floats, the 16 bytes colorOf copies out.
        desc.format = gpu::Format::R32G32B32A32_Float;
        desc.bindFlags = gpu::BindFlag::RenderTarget | gpu::BindFlag::ShaderResource;
        m_target = device.createTexture2D(desc, {}).object;
        ASSERT_TRUE(m_target);
        m_targetView = device.createRenderTargetView(m_target, nullptr).object;
        ASSERT_TRUE(m_targetView);
    }

    // The scene's triangle drawn, and pixel (4, 4) read back.
    std::array<float, 4> colorOf(const Scene& s)
    {
        ISorvantGraphics& graphics = engine->graphics();
        gpu::Device& device = *graphics.getDevice().getDevice();
        gpu::DeviceContext& context = *graphics.getDevice().getContext();
        ISorvantShader& shaders = *E::GetShader();
        const uint32 vertexShader = s.lit ? 5 : 6;

        // Zeroed first, so light slots past the scene's own stay directional with a black colour,
        // which adds nothing by the formula in LitCorner. A scene may have no more lights than
        // view.lights has slots.
        alignas(16) ShaderConstants::ForwardView view{};
        // World x to clip x, world z to clip y, depth 0.5.
        view.viewProjectionMatrix[0][0] = 1;
        view.viewProjectionMatrix[2][1] = 1;
        view.viewProjectionMatrix[3][2] = 0.5f;
        // Positions are row vectors, so row 3 is the translation: (x, y, z, 1) becomes (x, z, 0.5,
        // 1). With w at 1 the interpolation is linear across the screen, as PixelWeights assumes.
        view.viewProjectionMatrix[3][3] = 1;
        std::copy(s.ambient.begin(), s.ambient.end(), view.ambientColor);
        for (std::size_t i = 0; i < s.lights.size(); ++i)
        {
            const Light& light = s.lights[i];
            ShaderConstants::ForwardLight& to = view.lights[i];
            for (std::size_t k = 0; k < 3; ++k)
            {
                to.position[k] = static_cast<float>(light.position[k]);
                to.diffuseColor[k] = static_cast<float>(light.color[k]);
                to.attenuation[k] = static_cast<float>(light.attenuation[k]);
            }
            to.diffuseColor[3] = 1;
            // The field is an integer but gets the bit pattern of the float 1.0, 0x3F800000. A
            // plain integer 1 would be a tiny denormal when read as a float.
            to.type = light.point ? std::bit_cast<uint32>(1.0f) : 0;
        }
        alignas(16) ShaderConstants::ForwardFog fog{};
        for (std::size_t k = 0; k < 3; ++k)
        {
            fog.cameraPosition[k] = static_cast<float>(s.eye[k]);
            fog.fogColor[k] = static_cast<float>(s.fogColor[k]);
        }
        fog.fogColor[3] = 1;
        fog.fogType = s.fogType;
        std::copy(s.fog.begin(), s.fog.end(), fog.fogParam);
        // EXPECT and not ASSERT here, because the fatal macros need a function returning void and
        // colorOf returns the pixel.
        EXPECT_TRUE(m_view.update(&view, sizeof(view)));
        EXPECT_TRUE(m_fog.update(&fog, sizeof(fog)));

        std::array<MeshVertex, 3> vertices{};
        for (std::size_t i = 0; i < 3; ++i)
        {
            vertices[i].position = Float3(static_cast<float>(Corners[i][0]), static_cast<float>(Corners[i][1]),
                                          static_cast<float>(Corners[i][2]));
            // The normal goes in as given, the same at each corner; bringing it to unit length is
            // left to the shader.
            vertices[i].normal = Float3(static_cast<float>(s.normal[0]), static_cast<float>(s.normal[1]),
                                        static_cast<float>(s.normal[2]));
        }
        // The identity leaves the corners where they are, so the positions in Corners are world
        // positions, as LitCorner takes them.
        const Mat4x4 world = Mat4x4::Identity();
        const Float4 color(static_cast<float>(s.color[0]), static_cast<float>(s.color[1]),
                           static_cast<float>(s.color[2]), static_cast<float>(s.color[3]));
        // Slots 0, 1 and 2: the vertices, then one world matrix and one colour for the single
        // instance drawn. The strides below must keep this order.
        const std::array buffers{VertexBuffer(device, vertices.data(), sizeof(vertices)),
                                 VertexBuffer(device, &world, sizeof(world)),
                                 VertexBuffer(device, &color, sizeof(color))};
        const std::array<uint32, 3> strides{sizeof(MeshVertex), sizeof(Mat4x4), sizeof(Float4)};
        const std::array<uint32, 3> offsets{0, 0, 0};
        // The layout is built against the same vertex shader that is set below; both take the
        // number from vertexShader.
        const InputLayout layout(InstancedMeshElements(), shaders.getBuiltinVS(vertexShader));
        EXPECT_FALSE(layout.isEmpty());

        E::GetInputLayout()->set(layout);
        context.iaSetVertexBuffers(0, buffers, strides, offsets);
        context.iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
        // Without blending the pixel holds the shader's output itself, where an alpha such as 0.4
        // could otherwise mix it with the clear colour.
        graphics.getBlendState().set(BlendState::NoBlend);
        graphics.getRasterizerState().set(RasterizerState::FilledNoCull);
        graphics.getDepthStencilState().set(DepthStencilState::Preset(0));
        shaders.setBuiltinVS(vertexShader);
        shaders.setBuiltinPS(20);
        shaders.setConstantBuffer(0, 0, m_view);
        shaders.setConstantBuffer(1, 0, m_fog);
        context.omSetRenderTargets(std::array{m_targetView}, nullptr);
        const gpu::Viewport viewport{0, 0, float{Size}, float{Size}, 0, 1};
        context.rsSetViewports(std::span(&viewport, 1));
        // Clearing keeps the previous case's colour from passing for this one's if the draw writes
        // nothing.
        context.clearRenderTargetView(*m_targetView, {0, 0, 0, 0});
        context.drawInstanced(3, 1, 0, 0);

        const std::vector<uint8> texels = ReadLevel0(device, *m_target);
        std::array<float, 4> pixel{};
        // Rows are taken as tightly packed: (4 x 8 + 4) x 16 = byte 576 of 1024.
        const std::size_t at = (std::size_t{4} * Size + 4) * sizeof(pixel);
        EXPECT_GE(texels.size(), at + sizeof(pixel));
        // Tested again because a failed EXPECT does not stop the function; a short read then
        // returns zeros instead of copying past the end.
        if (texels.size() >= at + sizeof(pixel))
        {
            std::memcpy(pixel.data(), texels.data() + at, sizeof(pixel));
        }
        return pixel;
    }

private:
    ConstantBufferBase m_view;
    ConstantBufferBase m_fog;
    std::shared_ptr<gpu::Texture2D> m_target;
    std::shared_ptr<gpu::RenderTargetView> m_targetView;
};

TEST_F(ForwardShadersOnWindowTest, EachShaderColoursItsPixelAsItsFormulaSays)
{
    struct Case
    {
        const char* what;
        Scene scene;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh default Scene, so no change carries over to the next.
    const auto add = [&](const char* what, const auto& change)
    {
        Scene s;
        change(s);
        cases.push_back({what, s});
    };
    add("a directional light of half length, its colour as given",
        [](Scene& s) {
            // The half-length direction gives a facing of 0.5, so red is 0.1 + 0.5 x 0.5 = 0.35; a
            // normalised direction would give 0.6.
            s.lights = {{false, {0, 0.5, 0}, {0.5, 0.25, 1}, {}}};
        });
    add("a directional light from behind and one aslant",
        [](Scene& s) {
            // The first light's facing of -1 is clamped to 0 instead of taking light away; the
            // second's is 0.8, so red is 0.1 + 0.8 x 0.25 = 0.3.
            s.lights = {{false, {0, -1, 0}, {1, 1, 1}, {}}, {false, {0.6, 0.8, 0}, {0.25, 0.5, 0.5}, {}}};
        });
    add("a point light with falloff above the floor",
        [](Scene& s) {
            // The corners lie at different distances from the light, so this case also shows that
            // lighting is done per corner and then interpolated.
            s.lights = {{true, {0.25, Floor + 1, 0.5}, {0.5, 0.75, 1}, {0.5, 0.5, 0.25}}};
        });
    add("a point light without falloff gives the most a half float holds",
        [](Scene& s) {
            s.lights = {{true, {0, Floor + 1, 0}, {0.5, 0, 1}, {0, 0, 0}}};
        });
    add("an unlit colour made linear, a negative channel by its size",
        [](Scene& s) {
            s.lit = false, s.color = {0.5, -0.25, 1, 0.6};
        });
    add("linear fog", [](Scene& s) { s.lit = false, s.fogType = 1, s.fog = {1.2f, 0.25f, 0, 0}; });
    add("exponential fog", [](Scene& s) { s.lit = false, s.fogType = 2, s.fog = {0.3f, 0, 0, 0}; });
    add("squared exponential fog", [](Scene& s) { s.lit = false, s.fogType = 3, s.fog = {0.3f, 0, 0, 0}; });
    add("a fog type past height fogs as squared exponential",
        [](Scene& s) {
            s.lit = false, s.fogType = 9, s.fog = {0.3f, 0, 0, 0};
        });
    add("height fog seen from above",
        [](Scene& s) {
            s.lit = false, s.fogType = 4, s.fog = {0.2f, 0.5f, 0, 0}, s.eye = {0.5, Floor + 1, -2};
        });
    add("height fog at the eye's height",
        [](Scene& s) {
            // Here h is exactly 0 and the column is 0.2 x 1.912, which gives a visibility of about
            // 0.827; dividing by h would have no result.
            s.lit = false, s.fogType = 4, s.fog = {0.2f, 0.5f, 0, 0}, s.eye = {0.5, Floor, -2};
        });

    for (const Case& c : cases)
    {
        // Names the case in a failure message, since all cases run inside one test.
        SCOPED_TRACE(c.what);
        ExpectChannelsNear(colorOf(c.scene), ExpectedColor(c.scene), 1e-4);
    }
}

} // namespace
} // namespace forward_shading
} // namespace sorv::test
