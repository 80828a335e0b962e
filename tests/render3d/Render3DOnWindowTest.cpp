// The 3D renderers drawing on a real window through OpenGL (llvmpipe under
// Xvfb): pixels of lit geometry against references worked out from the
// lighting formulas, and the background left as the frame cleared it.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/image/ChannelConversion.hpp"
#include "engine/image/Image.hpp"
#include "engine/render3d/BillboardInstance.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/IDeferredRenderer.hpp"
#include "engine/render3d/IForwardRenderer.hpp"
#include "engine/render3d/IShadowRenderer.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/ISorvantModel.hpp"
#include "engine/render3d/ISorvantPrimitive.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/gpu/gl/GLCallCounts.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace sorv::test {
namespace {

using E = SorvantEngine;

// The sRGB encoding of a linear channel, as an sRGB target stores it.
uint8 EncodedSRGB(double linear)
{
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return Color::ToChannel(c);
}

void ExpectNear(const std::array<uint8, 3>& actual, const std::array<uint8, 3>& expected, int tolerance = 2)
{
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }
}

// A box of the given size (the null box is 3 x 3 x 3) at a place.
Mat4x4 Placed(const Vec3& size, const Vec3& at)
{
    const auto x = static_cast<float>(size.x / 3);
    const auto y = static_cast<float>(size.y / 3);
    const auto z = static_cast<float>(size.z / 3);
    return {
        {Float4(x, 0, 0, 0), Float4(0, y, 0, 0), Float4(0, 0, z, 0), Float4(float(at.x), float(at.y), float(at.z), 1)}};
}

Light Directional(const Vec3& direction, double grey)
{
    Light light;
    light.direction = direction;
    light.color = ColorF(grey, grey, grey, 1.0);
    return light;
}

// The light of a surface in linear terms, encoded as the frame shows it.
std::array<uint8, 3> Shown(double linear)
{
    const uint8 c = EncodedSRGB(linear);
    return {c, c, c};
}

const double Ambient = std::pow(0.1, 2.2);

class Render3DOnWindowTest : public GraphicsOnWindow
{
protected:
    IDeferredRenderer& deferred() { return *E::GetDeferredRenderer(); }
    IShadowRenderer& shadows() { return *E::GetShadowRenderer(); }

    // The pixel where the camera shows a world point.
    static std::pair<int, int> PixelOf(const Camera& camera, const Vec3& p)
    {
        const auto m = camera.viewProjection(double(Width) / Height);
        EXPECT_TRUE(m.has_value());
        const Float4 q = Transform(Float4(float(p.x), float(p.y), float(p.z), 1), m.value_or(Mat4x4::Identity()));
        return {static_cast<int>((q.x / q.w * 0.5 + 0.5) * Width), static_cast<int>((0.5 - q.y / q.w * 0.5) * Height)};
    }
    std::array<uint8, 3> at(const std::vector<uint8>& pixels, std::pair<int, int> p) const
    {
        return rgbAt(pixels, p.first, p.second);
    }
};

TEST_F(Render3DOnWindowTest, ALitCubeOverAnUntouchedBackground)
{
    // The null box (3 x 3 x 3) at the origin, seen by the default camera and
    // lit by the default light alone.
    IDeferredRenderer& deferred = *E::GetDeferredRenderer();
    deferred.drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    const std::vector<uint8> pixels = drawFrame();

    // The front face's normal (0, 0, -1) against the normalised light
    // direction, plus the linear ambient colour.
    const double facing = 0.9 / std::sqrt(0.1 * 0.1 + 0.5 * 0.5 + 0.9 * 0.9);
    const double light = facing + std::pow(0.1, 2.2);
    const uint8 lit = EncodedSRGB(light);
    ExpectNear(rgbAt(pixels, Width / 2, Height / 2), {lit, lit, lit});

    const Color background(D3D11RenderTarget::DefaultBackgroundColor);
    ExpectNear(rgbAt(pixels, 4, 4), {background.r, background.g, background.b}, 1);
    ExpectNear(rgbAt(pixels, Width - 5, Height - 5), {background.r, background.g, background.b}, 1);
}

TEST_F(Render3DOnWindowTest, APointLightWithoutFalloff)
{
    Camera camera;
    camera.eye = {0, 0, -10};
    camera.focus = {0, 0, 0};
    deferred().setCamera(camera);
    deferred().setLight(0, Light{ColorF(), {}, {}, {}, 0});
    Light point;
    point.type = static_cast<int32>(LightType::Point);
    point.position = {0, 0, -5};
    point.attenuation = {1, 0, 0};
    point.color = ColorF(0.5, 0.5, 0.5, 1.0);
    deferred().setLight(1, point);
    deferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    const std::vector<uint8> pixels = drawFrame();
    // Straight at the light: the full colour, as at any distance.
    ExpectNear(rgbAt(pixels, Width / 2, Height / 2), Shown(std::pow(0.5, 2.2) + Ambient));
}

TEST_F(Render3DOnWindowTest, LinearFogReachesItsColourAtAHundred)
{
    Camera camera;
    camera.eye = {0, 0, -101.5};
    camera.focus = {0, 0, 0};
    deferred().setCamera(camera);
    FogParameters fog;
    fog.color = ColorF(1, 0, 0, 1);
    fog.params = {1, 0.01, 0, 0};
    fog.type = static_cast<int32>(FogType::Linear);
    deferred().setSceneParameters(fog);
    deferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    const std::vector<uint8> pixels = drawFrame();
    // The front face lies 100 from the eye.
    ExpectNear(rgbAt(pixels, Width / 2, Height / 2), {255, 0, 0});
    const Color background(D3D11RenderTarget::DefaultBackgroundColor);
    ExpectNear(rgbAt(pixels, 4, 4), {background.r, background.g, background.b}, 1);
}

TEST_F(Render3DOnWindowTest, ACasterShadowsTheFloorByHalfOnlyWhenTheShadowRendererDrew)
{
    // A wide floor lit from straight above, a caster above its middle drawn
    // into the shadow map only, and the shadow light overhead.
    Camera camera;
    camera.eye = {0, 10, -10};
    camera.focus = {0, 0, 0};
    deferred().setCamera(camera);
    deferred().setLight(0, Directional({0, 1, 0}, 0.5));
    ShadowLight light;
    light.position = {0, 25, 0};
    light.target = {0, 0, 0};
    deferred().setShadowLight(light);
    shadows().setShadowLight(light);
    const Mat4x4 floor = Placed({30, 0.3, 30}, {0, 0, 0});
    const Vec3 top{0, 0.15, 0};
    const Vec3 aside{8, 0.15, 0};
    const double lit = std::pow(0.5, 2.2);

    deferred().drawMesh(Mesh(), 0, 36, {}, floor, ColorF(1, 1, 1));
    shadows().drawMesh(Mesh(), 0, 36, 0, Placed({3, 3, 3}, {0, 5, 0}));
    const std::vector<uint8> shadowed = drawFrame();
    ExpectNear(at(shadowed, PixelOf(camera, top)), Shown(lit * 0.5 + Ambient));
    ExpectNear(at(shadowed, PixelOf(camera, aside)), Shown(lit + Ambient));

    // Without casters there is no shadow term at all.
    deferred().drawMesh(Mesh(), 0, 36, {}, floor, ColorF(1, 1, 1));
    const std::vector<uint8> unshadowed = drawFrame();
    ExpectNear(at(unshadowed, PixelOf(camera, top)), Shown(lit + Ambient));
}

// The centre texel of a G-buffer target as stored, after the frame.
std::vector<uint8> CentreTexel(GraphicsEngine& engine, const RenderTexture& target, std::size_t bytesPerTexel)
{
    const std::shared_ptr<platform::gpu::Texture2D> texture = E::GetTexture()->getTexture(target.id());
    EXPECT_TRUE(texture);
    if (!texture)
    {
        return {};
    }
    const std::vector<uint8> texels = ReadLevel0(*engine.graphics().getDevice().getDevice(), *texture);
    const std::uint32_t width = texture->desc().width;
    const std::size_t at = (std::size_t{texture->desc().height / 2} * width + width / 2) * bytesPerTexel;
    EXPECT_GE(texels.size(), at + bytesPerTexel);
    return texels.size() >= at + bytesPerTexel
               ? std::vector<uint8>(texels.begin() + static_cast<std::ptrdiff_t>(at),
                                    texels.begin() + static_cast<std::ptrdiff_t>(at + bytesPerTexel))
               : std::vector<uint8>{};
}

float HalfAt(const std::vector<uint8>& bytes, std::size_t index)
{
    uint16 half = 0;
    std::memcpy(&half, bytes.data() + index * 2, 2);
    return imageImpl::HalfToFloat(half);
}

TEST_F(Render3DOnWindowTest, TheGBufferHoldsColourDistanceAndNormalAndDropsTexelsUnderHalfAlpha)
{
    // The front face of the null box, 8.5 from the eye, facing it; the
    // texture multiplies the colour by white with the given alpha.
    Camera camera;
    camera.eye = {0, 0, -10};
    camera.focus = {0, 0, 0};
    const D3D11RenderTarget& targets = engine->graphics().getRenderTarget();
    struct Case
    {
        uint8 alpha;
        bool drawn;
    };
    for (const Case c : {Case{255, true}, Case{128, true}, Case{126, false}})
    {
        SCOPED_TRACE(::testing::Message() << "alpha " << int{c.alpha});
        Image image(2, 2);
        for (uint32 y = 0; y < 2; ++y)
        {
            for (uint32 x = 0; x < 2; ++x)
            {
                image[y][x] = Color(255, 255, 255, c.alpha);
            }
        }
        const Texture texture(Array<Image>{image}, TextureOption::Unmipped);
        ASSERT_FALSE(texture.isEmpty());
        deferred().setCamera(camera);
        deferred().drawMesh(Mesh(), 0, 36, texture, Mat4x4::Identity(), ColorF(0.5, 0.25, 1.0));
        drawFrame();

        const std::vector<uint8> colour = CentreTexel(*engine, targets.getAlbedoTarget(), 4);
        const std::vector<uint8> distance = CentreTexel(*engine, targets.getDepthTarget(), 4);
        const std::vector<uint8> normal = CentreTexel(*engine, targets.getNormalTarget(), 8);
        ASSERT_EQ(colour.size(), 4u);
        ASSERT_EQ(distance.size(), 4u);
        ASSERT_EQ(normal.size(), 8u);
        float stored = 0;
        std::memcpy(&stored, distance.data(), 4);
        if (c.drawn)
        {
            // Made linear for the target and encoded again as it stores it.
            EXPECT_NEAR(colour[0], 128, 2);
            EXPECT_NEAR(colour[1], 64, 2);
            EXPECT_NEAR(colour[2], 255, 2);
            EXPECT_NEAR(stored, 8.5, 1e-3);
            EXPECT_NEAR(HalfAt(normal, 0), 0.0, 1e-3);
            EXPECT_NEAR(HalfAt(normal, 1), 0.0, 1e-3);
            EXPECT_NEAR(HalfAt(normal, 2), -1.0, 1e-3);
        }
        else
        {
            EXPECT_NE(stored, 8.5f);
            EXPECT_NE(colour[0], 128);
        }
    }
}

TEST_F(Render3DOnWindowTest, ASphereStaysRoundAfterAResizeToATallSize)
{
    constexpr int TallWidth = 240;
    constexpr int TallHeight = 400;
    // As the window's resize does: its client size, then the buffers.
    E::GetWindow()->resize({TallWidth, TallHeight}, false);
    ASSERT_EQ(E::GetWindow()->getState().clientSize, Size(TallWidth, TallHeight));
    ASSERT_TRUE(engine->graphics().resizeBuffers({TallWidth, TallHeight}));
    Camera camera;
    camera.eye = {0, 0, -10};
    camera.focus = {0, 0, 0};
    deferred().setCamera(camera);
    deferred().drawMesh(E::GetPrimitive()->getMesh(2), 0, 0xFFFFFFFF, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    drawFrame();

    // What the geometry pass wrote: distance where the sphere is, the clear
    // value elsewhere.
    const RenderTexture& target = engine->graphics().getRenderTarget().getDepthTarget();
    const std::shared_ptr<platform::gpu::Texture2D> texture = E::GetTexture()->getTexture(target.id());
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->desc().width, std::uint32_t{TallWidth});
    ASSERT_EQ(texture->desc().height, std::uint32_t{TallHeight});
    const std::vector<uint8> texels = ReadLevel0(*engine->graphics().getDevice().getDevice(), *texture);
    ASSERT_EQ(texels.size(), std::size_t{TallWidth} * TallHeight * 4);
    const auto distanceAt = [&](int x, int y)
    {
        float d = 0;
        std::memcpy(&d, texels.data() + (std::size_t(y) * TallWidth + x) * 4, 4);
        return d;
    };
    const float centre = distanceAt(TallWidth / 2, TallHeight / 2);
    ASSERT_GT(centre, 5.0f);
    ASSERT_LT(centre, 10.0f);
    const auto onSphere = [&](int x, int y) { return std::abs(distanceAt(x, y) - centre) < 2.0f; };
    int across = 0;
    for (int x = 0; x < TallWidth; ++x)
    {
        across += onSphere(x, TallHeight / 2) ? 1 : 0;
    }
    int down = 0;
    for (int y = 0; y < TallHeight; ++y)
    {
        down += onSphere(TallWidth / 2, y) ? 1 : 0;
    }
    EXPECT_GT(across, 10);
    EXPECT_LT(across, TallWidth);
    EXPECT_NEAR(across, down, 2);
}

TEST_F(Render3DOnWindowTest, AForwardMeshAfterALineIsDrawnAsAMesh)
{
    // Two like cubes either side of a red line, the line drawn between them:
    // the second cube needs its own layout and topology back.
    IForwardRenderer& forward = *E::GetForwardRenderer();
    const Camera camera = forward.getCamera();
    const Vec3 left{-5, 1, 0};
    const Vec3 right{5, 1, 0};
    const Color red(255, 0, 0);
    forward.drawMesh(Mesh(), 0, 36, {}, Placed({2, 2, 2}, left), ColorF(1, 1, 1));
    forward.drawLine({-2, 1, 0}, {2, 1, 0}, red, red);
    forward.drawMesh(Mesh(), 0, 36, {}, Placed({2, 2, 2}, right), ColorF(1, 1, 1));
    const std::vector<uint8> pixels = drawFrame();

    const Color background(D3D11RenderTarget::DefaultBackgroundColor);
    const std::array<uint8, 3> leftCube = at(pixels, PixelOf(camera, left));
    EXPECT_NE(leftCube, (std::array<uint8, 3>{background.r, background.g, background.b}));
    ExpectNear(at(pixels, PixelOf(camera, right)), leftCube);
    // A line one pixel wide lies on the row of its projection or next to it.
    const auto [x, y] = PixelOf(camera, {0, 1, 0});
    int redRows = 0;
    for (int row = y - 1; row <= y + 1; ++row)
    {
        redRows += rgbAt(pixels, x, row) == std::array<uint8, 3>{255, 0, 0} ? 1 : 0;
    }
    EXPECT_EQ(redRows, 1);
    ExpectNear(rgbAt(pixels, x, y + 6), {background.r, background.g, background.b}, 1);
}

TEST_F(Render3DOnWindowTest, BillboardsOfEqualWidthAndHeightAreSquareOnAWideFrame)
{
    IForwardRenderer& forward = *E::GetForwardRenderer();
    const Camera camera = forward.getCamera();
    const Vec3 centre = camera.focus;
    BillboardInstance billboard;
    billboard.position = Float4(float(centre.x), float(centre.y), float(centre.z), 1);
    billboard.color = Float4(1, 1, 1, 1);
    forward.drawBillboards(Mesh(), Array<BillboardInstance>{billboard}, 0, 1, {});
    const std::vector<uint8> pixels = drawFrame();

    const auto [cx, cy] = PixelOf(camera, centre);
    const auto white = [&](int x, int y) { return rgbAt(pixels, x, y) == std::array<uint8, 3>{255, 255, 255}; };
    ASSERT_TRUE(white(cx, cy));
    int across = 0;
    for (int x = 0; x < Width; ++x)
    {
        across += white(x, cy) ? 1 : 0;
    }
    int down = 0;
    for (int y = 0; y < Height; ++y)
    {
        down += white(cx, y) ? 1 : 0;
    }
    EXPECT_GT(across, 10);
    EXPECT_NEAR(across, down, 2);
}

TEST_F(Render3DOnWindowTest, InstancesOverTwoSegmentsKeepTheirOwnPlacesAndColours)
{
    // Segments of 4 instances: six cubes take two, each its own colour.
    engine.reset();
    engine = std::make_unique<GraphicsEngine>(
        platform::gpu::MakeOpenGLBackend(window->native()), window->native(), std::string(),
        [](TestEngine& test) {
            test.factories.set<IDeferredRenderer>([] { return new CD3D11DeferredRenderer({4, 8, 1024}); });
        });
    ASSERT_TRUE(engine->graphics().init());
    Camera camera;
    camera.eye = {0, 0, -12};
    camera.focus = {0, 0, 0};
    deferred().setCamera(camera);
    const std::array<ColorF, 6> colours{ColorF(1, 0, 0), ColorF(0, 1, 0), ColorF(0, 0, 1),
                                        ColorF(1, 1, 0), ColorF(0, 1, 1), ColorF(1, 0, 1)};
    const auto centreOf = [](std::size_t i) { return Vec3{-5.0 + 2.0 * static_cast<double>(i), 0, 0}; };
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        deferred().drawMesh(Mesh(), 0, 36, {}, Placed({1, 1, 1}, centreOf(i)), colours[i]);
    }
    const std::vector<uint8> pixels = drawFrame();

    // Each front face (z = -0.5) lit as the single cube's, in its colour.
    const double facing = 0.9 / std::sqrt(0.1 * 0.1 + 0.5 * 0.5 + 0.9 * 0.9);
    const uint8 full = EncodedSRGB(facing + Ambient);
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "cube " << i);
        const Vec3 front{centreOf(i).x, 0, -0.5};
        const ColorF& c = colours[i];
        ExpectNear(at(pixels, PixelOf(camera, front)),
                   {c.r > 0 ? full : uint8{0}, c.g > 0 ? full : uint8{0}, c.b > 0 ? full : uint8{0}});
    }
}

// What the second of two frames costs in GL calls.
platform::gpu::GLCallCounts CountsOfAFrame(GraphicsEngine& engine)
{
    platform::gpu::DeviceContext& context = *engine.graphics().getDevice().getContext();
    engine.graphics().clear();
    EXPECT_TRUE(engine.graphics().flush());
    EXPECT_TRUE(engine.graphics().present());
    static_cast<void>(platform::gpu::TakeGLCallCounts(context));
    engine.graphics().clear();
    EXPECT_TRUE(engine.graphics().flush());
    EXPECT_TRUE(engine.graphics().present());
    return platform::gpu::TakeGLCallCounts(context);
}

TEST_F(Render3DOnWindowTest, AnEmpty3DFrameCostsWhatAFrameWithout3DCosts)
{
    const platform::gpu::GLCallCounts with3D = CountsOfAFrame(*engine);
    // The first frame that draws 3D gives the G-buffer targets their memory.
    deferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    drawFrame();
    EXPECT_GE(platform::gpu::TakeGLCallCounts(*engine->graphics().getDevice().getContext()).textureStores, 3u);

    // The same window with a graphics component that has no 3D renderers.
    engine.reset();
    engine = std::make_unique<GraphicsEngine>(
        platform::gpu::MakeOpenGLBackend(window->native()), window->native(), std::string(),
        [](TestEngine& test)
        {
            test.factories.set<ISorvantGraphics>(
                [&test]
                {
                    return new CD3D11([&test] { return test.backends.graphics(); }, {},
                                      Render3DStarts{[] { return E::GetMesh()->init(); },
                                                     [] { return E::GetPrimitive()->init(); },
                                                     {},
                                                     {},
                                                     {},
                                                     [] { return E::GetModel()->init(); }});
                });
        });
    ASSERT_TRUE(engine->graphics().init());
    const platform::gpu::GLCallCounts without3D = CountsOfAFrame(*engine);
    EXPECT_EQ(with3D.state, without3D.state);
    EXPECT_EQ(with3D.draws, without3D.draws);
    EXPECT_EQ(with3D.clears, without3D.clears);
    EXPECT_EQ(with3D.bufferStores, without3D.bufferStores);
    // No 3D target takes its memory in a frame that draws no 3D.
    EXPECT_EQ(with3D.textureStores, 0u);
    EXPECT_EQ(without3D.textureStores, 0u);
}

} // namespace
} // namespace sorv::test
