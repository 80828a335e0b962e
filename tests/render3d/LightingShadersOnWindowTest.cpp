// The deferred lighting shaders (full-screen vertex shader 4, pixel shaders
// 14 to 18) on a real window: their constant blocks filled as the engine's
// structs lay them out, the G-buffer and the shadow map cleared to one
// surface, and the light they accumulate compared with the formulas worked
// out here in C++.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantFullScreenTriangle.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/image/ChannelConversion.hpp"
#include "tests/render3d/LightFormulas.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace sorv::test {
namespace deferred_lighting {
namespace {

using namespace light_formulas;

using E = SorvantEngine;

// The shaders' exponential: a power of two with the factor 1.4427.
double Exp(double x)
{
    return std::exp2(x * 1.4427);
}

struct PointLight
{
    V3 position;
    V3 color;
    V3 attenuation;
};

struct DirectionalLight
{
    V3 direction;
    V3 color;
};

// One G-buffer surface and what lights it.
struct Surface
{
    std::vector<DirectionalLight> directional;
    std::vector<PointLight> points;
    V3 normal{0, 0, -1};
    double distance = 10;
    V3 ray{0, 0, 1};
    V3 eye{0, 0, -10};
    V3 ambient{0.05, 0.05, 0.05};
    uint32 fogType = 0;
    std::array<float, 4> fog{};
    // The shadow term: off, or the shadow light's normal with the map's
    // depth against the surface's light-space depth of 0.5.
    bool shadow = false;
    V3 shadowNormal{0, -1, 0};
    float mapDepth = 1.0f;
};

// What the lighting pass must give for the surface: diffuse light,
// the shadow factor, the ambient colour, and the fog visibility in alpha.
std::array<double, 4> ExpectedLight(const Surface& s)
{
    const V3 ray = Normalised(s.ray);
    const V3 at{s.eye[0] + ray[0] * s.distance, s.eye[1] + ray[1] * s.distance, s.eye[2] + ray[2] * s.distance};
    V3 c{0, 0, 0};
    for (const DirectionalLight& light : s.directional)
    {
        const double facing = Saturate(Dot(s.normal, Normalised(light.direction)));
        for (std::size_t i = 0; i < 3; ++i)
        {
            c[i] += facing * light.color[i];
        }
    }
    for (const PointLight& light : s.points)
    {
        const V3 toLight{light.position[0] - at[0], light.position[1] - at[1], light.position[2] - at[2]};
        const V3 term = PointTerm(s.normal, toLight, light.color, light.attenuation);
        for (std::size_t i = 0; i < 3; ++i)
        {
            c[i] = std::min(c[i] + term[i], MaxLight);
        }
    }
    if (s.shadow)
    {
        const double f = Dot(Normalised(s.shadowNormal), s.normal);
        const double k = f * f < 0.25 ? 4 * f * f : 1.0;
        // Four comparison samples of the map, each lit where 0.5 <= depth.
        const double sum = s.mapDepth >= 0.5f ? 4.0 : 0.0;
        for (double& channel : c)
        {
            channel *= k * sum * 0.125 + 0.5;
        }
    }
    const double d = s.distance;
    const auto& p = s.fog;
    double visibility = 1.0;
    switch (s.fogType)
    {
    case 1:
        visibility = Saturate(p[0] - p[1] * d);
        break;
    case 2:
        visibility = Exp(-p[0] * d);
        break;
    case 3:
        visibility = Exp(-(p[0] * d) * (p[0] * d));
        break;
    case 4:
    {
        const double h = d * ray[1];
        // At the eye's height the column's limit, params[0] x d.
        const double column = h != 0 ? (1 - Exp(-p[0] * d * h)) / h : p[0] * d;
        visibility = 1 - Saturate(p[1] * Exp(-p[0] * s.eye[1]) * column);
        break;
    }
    default:
        break;
    }
    return {c[0] + s.ambient[0], c[1] + s.ambient[1], c[2] + s.ambient[2], visibility};
}

void Store3(float* to, const V3& v, float fourth)
{
    for (std::size_t i = 0; i < 3; ++i)
    {
        to[i] = static_cast<float>(v[i]);
    }
    to[3] = fourth;
}

// The two blocks as the renderer fills them, for the surface.
void Fill(const Surface& s, ShaderConstants::LightAccumulationView& view, ShaderConstants::LightAccumulation& block)
{
    // With no field of view every pixel's view ray is (0, 0, 1), and column
    // 2 of the view matrix turns it into the surface's world ray.
    view = {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        view.viewMatrix[i][2] = static_cast<float>(s.ray[i]);
    }
    view.viewMatrix[3][3] = 1;
    view.tanHalfFOV = 0;
    view.viewAspect = 1;

    block = {};
    uint32 n = 0;
    for (const DirectionalLight& light : s.directional)
    {
        Store3(block.lights[n].position, Normalised(light.direction), 0);
        Store3(block.lights[n++].diffuseColor, light.color, 0);
    }
    for (const PointLight& light : s.points)
    {
        Store3(block.lights[n].position, light.position, 0);
        Store3(block.lights[n].diffuseColor, light.color, 0);
        Store3(block.lights[n++].attenuation, light.attenuation, 0);
    }
    Store3(block.ambientColor, s.ambient, 0);
    for (std::size_t i = 0; i < 3; ++i)
    {
        block.cameraPosition[i] = static_cast<float>(s.eye[i]);
    }
    block.numberOfDirectionalLights = static_cast<uint32>(s.directional.size());
    block.numberOfLights = n;
    std::copy(s.fog.begin(), s.fog.end(), block.fogParam);
    block.hasShadowLight = s.shadow ? 1 : 0;
    const V3 shadowNormal = Normalised(s.shadowNormal);
    for (std::size_t i = 0; i < 3; ++i)
    {
        block.shadowLightNormal[i] = static_cast<float>(shadowNormal[i]);
    }
    // Every point lands in the middle of the map at light-space depth 0.5.
    block.lightViewProjectionMatrix[3][2] = 0.5f;
    block.lightViewProjectionMatrix[3][3] = 1.0f;
    block.shadowTextureUVDelta[0] = block.shadowTextureUVDelta[1] = 1.0f / 4096;
}

class LightingShadersOnWindowTest : public GraphicsOnWindow
{
protected:
    // The lighting pass over the surface: the centre texel of the
    // light-accumulation target.
    std::array<float, 4> lightOf(const Surface& s)
    {
        const D3D11RenderTarget& targets = engine->graphics().getRenderTarget();
        ISorvantTexture& textures = *E::GetTexture();
        textures.clearRenderTarget(targets.getDepthTarget().id(), ColorF(s.distance, 0, 0, 0));
        textures.clearRenderTarget(targets.getNormalTarget().id(), ColorF(s.normal[0], s.normal[1], s.normal[2], 1));
        textures.clearDepthStencil(targets.getShadowMap().id(), s.mapDepth, {});

        alignas(16) ShaderConstants::LightAccumulationView view;
        alignas(16) ShaderConstants::LightAccumulation block;
        Fill(s, view, block);
        EXPECT_TRUE(m_view.update(&view, sizeof(view)));
        EXPECT_TRUE(m_block.update(&block, sizeof(block)));
        ISorvantShader& shaders = *E::GetShader();
        shaders.setBuiltinVS(4);
        shaders.setConstantBuffer(0, 0, m_view);
        shaders.setConstantBuffer(1, 0, m_block);
        shaders.setBuiltinPS(14 + s.fogType);
        E::GetFullScreenTriangle()->drawDeferredLighting();

        const auto texture = textures.getTexture(targets.getLightAccumulationTarget().id());
        EXPECT_TRUE(texture);
        if (!texture)
        {
            return {};
        }
        const std::vector<uint8> texels = ReadLevel0(*engine->graphics().getDevice().getDevice(), *texture);
        const std::size_t width = texture->desc().width;
        const std::size_t at = ((texture->desc().height / 2) * width + width / 2) * 8;
        std::array<float, 4> light{};
        for (std::size_t i = 0; i < 4 && at + 8 <= texels.size(); ++i)
        {
            uint16 half = 0;
            std::memcpy(&half, texels.data() + at + i * 2, 2);
            light[i] = imageImpl::HalfToFloat(half);
        }
        return light;
    }

    void SetUp() override
    {
        GraphicsOnWindow::SetUp();
        ASSERT_TRUE(m_view.setSize(sizeof(ShaderConstants::LightAccumulationView)));
        ASSERT_TRUE(m_block.setSize(sizeof(ShaderConstants::LightAccumulation)));
    }

private:
    ConstantBufferBase m_view;
    ConstantBufferBase m_block;
};

TEST_F(LightingShadersOnWindowTest, EachShaderLightsItsSurfaceAsItsFormulaSays)
{
    const V3 grey{0.25, 0.5, 0.125};
    struct Case
    {
        const char* what;
        Surface surface;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, const auto& change)
    {
        Surface s;
        change(s);
        cases.push_back({what, s});
    };
    add("two directional lights, one facing away",
        [&](Surface& s) {
            s.directional = {{{0.1, 0.5, -0.9}, {1, 1, 1}}, {{0, 0, 1}, {0.5, 0.5, 0.5}}};
        });
    add("a point light with falloff, aslant", [&](Surface& s) { s.points = {{{1, 0, -2}, grey, {0.5, 0.25, 0.125}}}; });
    add("a point light without falloff gives the most a half float holds",
        [&](Surface& s) {
            s.points = {{{0, 0, -1}, {0.5, 0, 0.25}, {0, 0, 0}}};
        });
    add("a directional and a point light together",
        [&](Surface& s)
        {
            s.directional = {{{0, 0, -1}, {0.25, 0.25, 0.25}}};
            s.points = {{{0, 2, -2}, grey, {1, 0, 0.1}}};
        });
    add("linear fog", [&](Surface& s) { s.fogType = 1, s.fog = {1, 0.01f, 0, 0}, s.distance = 40; });
    add("exponential fog", [&](Surface& s) { s.fogType = 2, s.fog = {0.05f, 0, 0, 0}, s.distance = 12; });
    add("squared exponential fog", [&](Surface& s) { s.fogType = 3, s.fog = {0.05f, 0, 0, 0}, s.distance = 12; });
    add("height fog looking down",
        [&](Surface& s) {
            s.fogType = 4, s.fog = {0.1f, 0.5f, 0, 0}, s.ray = {0, -0.6, 0.8}, s.eye = {0, 3, -10};
        });
    add("height fog at the eye's height",
        [&](Surface& s) {
            s.fogType = 4, s.fog = {0.1f, 0.5f, 0, 0}, s.ray = {0.6, 0, 0.8}, s.eye = {0, 3, -10};
        });
    add("a shadowed surface facing the shadow light keeps half",
        [&](Surface& s)
        {
            s.directional = {{{0, 0, -1}, grey}};
            s.shadow = true, s.shadowNormal = {0, 0, 1}, s.mapDepth = 0.25f;
        });
    add("a lit surface facing the shadow light keeps all",
        [&](Surface& s)
        {
            s.directional = {{{0, 0, -1}, grey}};
            s.shadow = true, s.shadowNormal = {0, 0, 1}, s.mapDepth = 0.75f;
        });
    add("a lit surface almost edge-on to the shadow light",
        [&](Surface& s)
        {
            s.directional = {{{0, 0, -1}, grey}};
            s.shadow = true, s.shadowNormal = {0, 1, 0.3}, s.mapDepth = 0.75f;
        });

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The target keeps half floats: three decimal digits.
        ExpectChannelsNear(lightOf(c.surface), ExpectedLight(c.surface), 1e-3);
    }
}

} // namespace
} // namespace deferred_lighting
} // namespace sorv::test
