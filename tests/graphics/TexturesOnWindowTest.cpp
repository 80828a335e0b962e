// Textures of the texture component on a real window through OpenGL,
// sampled by a small shader of the test's own: mip levels, sRGB decoding,
// dynamic updates, and DDS files saved and loaded again.
#include "GraphicsEngine.hpp"

#include "engine/graphics/DynamicTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/image/Image.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;

// Samples texture0 at the level the constants name, point filtered.
constexpr char LevelPixelShader[] = R"(//! stage pixel
//! cbuffer Level 0
//! texture texture0 0 0
//! outputs 1
#version 450 core
layout(std140) uniform Level { vec4 lod; };
uniform sampler2D texture0;
layout(location = 1) in vec2 vUV;
layout(location = 0) out vec4 outColor;
void main() { outColor = textureLod(texture0, vUV, lod.x); }
)";

// Flattens an image to the bytes the drawn targets are compared with: four per texel in memory
// order, rows one after another, so 8 x 4 texels give 128 bytes.
std::vector<uint8> PixelsOf(const Image& image)
{
    const auto* first = reinterpret_cast<const uint8*>(image.data());
    return {first, first + image.pixelCount() * 4};
}

// Every texel different, so that a wrong texel or level shows.
Image Pattern(uint32 width, uint32 height)
{
    Image image(width, height);
    for (uint32 y = 0; y < height; ++y)
    {
        for (uint32 x = 0; x < width; ++x)
        {
            // The byte casts wrap for large coordinates, so the texels hold these plain values
            // only up to 9 x 5. In an 8 x 4 image the last texel is (210, 180, 60, 255).
            image[y][x] =
                Color(static_cast<uint8>(x * 30), static_cast<uint8>(y * 60), static_cast<uint8>(200 - x * 20), 255);
        }
    }
    return image;
}

// Holds a window, an engine whose backend draws through that window's native handle, and the
// engine's device. The tests make textures through the engine, and drawn() renders them into a
// target of its own and reads it back, so the window's size does not limit what is compared.
class TexturesOnWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<gpu::testing::TestWindow>(64, 48);
        // A fatal failure here leaves SetUp before the window's handle is used. The test body is
        // then skipped, but TearDown still runs and resets pointers that may be null.
        ASSERT_TRUE(window->ok()) << window->error();
        engine = std::make_unique<test::GraphicsEngine>(gpu::MakeOpenGLBackend(window->native()), window->native());
        ASSERT_TRUE(engine->graphics().init());
        device = engine->graphics().getDevice().getDevice();
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override
    {
        // The engine goes first because its backend was made from the window's native handle. The
        // device pointer must not be used after this.
        engine.reset();
        window.reset();
    }

    ISorvantTexture& textures() { return engine->textures(); }

    // Draws the texture over a target of width x height texels with the
    // pixel shader and gives the target's texels.
    std::vector<uint8> drawn(uint32 textureId, uint32 width, uint32 height, const char* pixelShader,
                             gpu::Format targetFormat = gpu::Format::R8G8B8A8_Unorm, float level = 0.0f)
    {
        gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = targetFormat;
        desc.bindFlags = gpu::BindFlag::RenderTarget | gpu::BindFlag::ShaderResource;
        auto target = device->createTexture2D(desc, {}).object;
        // A failed target gives a null view, so the single check on the view below covers both.
        auto view = target ? device->createRenderTargetView(target, nullptr).object : nullptr;
        gpu::BufferDesc constants;
        // One std140 vec4 takes 16 bytes; the level shader reads only its x, the mip level.
        constants.byteWidth = 16;
        constants.bindFlags = gpu::BindFlag::ConstantBuffer;
        const std::array<float, 4> lod{level, 0, 0, 0};
        const gpu::SubresourceData data{lod.data(), 16, 0};
        auto levelBuffer = device->createBuffer(constants, &data).object;
        gpu::SamplerDesc point;
        // Point filtering takes one texel from one level without blending, which is what lets the
        // tests compare exact bytes.
        point.filter = gpu::Filter::MinMagMipPoint;
        auto sampler = device->createSamplerState(point).object;
        test::TestPipeline pipeline;
        // The pipeline is bound last, only once the other objects exist. The function returns a
        // value, so it cannot use ASSERT; it records a failure and gives an empty vector, which
        // callers must check before indexing.
        if (!view || !levelBuffer || !sampler || !pipeline.bind(*device, pixelShader, width, height))
        {
            ADD_FAILURE() << "the drawing could not be set up";
            return {};
        }
        gpu::DeviceContext& context = device->immediateContext();
        context.omSetRenderTargets(std::array{view}, nullptr);
        // Constant buffer, sampler and texture all go to slot 0, matching the numbers in the level
        // shader's header lines.
        context.psSetConstantBuffers(0, std::array{levelBuffer});
        context.psSetSamplers(0, std::array{sampler});
        textures().setPS(0, textureId);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // The rectangle covers the whole target, so a target as large as the sampled level gets
        // one texel per pixel.
        EXPECT_TRUE(test::TestPipeline::Draw(*device, test::Rectangle(0, 0, w, h, {255, 255, 255, 255})));
        return test::ReadLevel0(*device, *target);
    }

    std::unique_ptr<gpu::testing::TestWindow> window;
    std::unique_ptr<test::GraphicsEngine> engine;
    // Borrowed from the engine; valid from SetUp until TearDown resets the engine.
    gpu::Device* device = nullptr;
};

TEST_F(TexturesOnWindowTest, EachMipLevelSamplesAsTheHalvedImage)
{
    const Image image = Pattern(8, 4);
    const Texture texture(Array<Image>{image}, TextureOption::Unmipped);
    const uint32 mipped = textures().createFromImage(image, TextureOption::Mipped);
    ASSERT_NE(mipped, 0u);
    ASSERT_TRUE(textures().hasMipmaps(mipped));
    // 8 x 4, 4 x 2, 2 x 1.
    std::vector<Image> chain{image};
    // The expected levels are halved on the CPU, each from the one before, and compared down to 2
    // x 1.
    while (chain.size() < 3)
    {
        chain.push_back(chain.back().halved());
    }
    for (uint32 level = 0; level < chain.size(); ++level)
    {
        SCOPED_TRACE(level);
        // The target shrinks with the level: level 1 is drawn at 4 x 2, so its 8 texels are
        // compared one to one.
        EXPECT_EQ(drawn(mipped, chain[level].width(), chain[level].height(), LevelPixelShader,
                        gpu::Format::R8G8B8A8_Unorm, static_cast<float>(level)),
                  PixelsOf(chain[level]));
    }
    // A one-level texture has no level 1 to fall to: it samples level 0.
    EXPECT_EQ(drawn(texture.id(), 8, 4, LevelPixelShader, gpu::Format::R8G8B8A8_Unorm, 1.0f), PixelsOf(image));
}

TEST_F(TexturesOnWindowTest, SRGBTexturesDecodeOnceWhenSampled)
{
    const Texture srgb(Array<Image>{Image(1, 1, Color(128, 64, 255, 255))}, TextureOption::UnmippedSRGB);
    ASSERT_EQ(srgb.format(), TextureFormat::R8G8B8A8_Unorm_SRGB);
    // Stored 128 is linear 0.216: 55 in a linear target.
    const std::vector<uint8> linear = drawn(srgb.id(), 1, 1, test::TexturePixelShader);
    // Stops before the indexing below if drawn() gave back nothing.
    ASSERT_EQ(linear.size(), 4u);
    // Decoding twice would give about 10 here instead of 55. The tolerance of 1 allows for
    // rounding in the conversion.
    EXPECT_NEAR(linear[0], 55, 1);
    EXPECT_NEAR(linear[1], 13, 1);
    // Full intensity is 1.0 in both encodings, so no tolerance is needed.
    EXPECT_EQ(linear[2], 255);
    // An sRGB target encodes it again: the stored values come back.
    const std::vector<uint8> encoded =
        drawn(srgb.id(), 1, 1, test::TexturePixelShader, gpu::Format::R8G8B8A8_Unorm_SRGB);
    ASSERT_EQ(encoded.size(), 4u);
    EXPECT_NEAR(encoded[0], 128, 1);
    EXPECT_NEAR(encoded[1], 64, 1);
    // Unorm textures are not decoded.
    const Texture plain(Array<Image>{Image(1, 1, Color(128, 64, 255, 255))}, TextureOption::Unmipped);
    // Without a conversion nothing is rounded, so the bytes must match exactly.
    EXPECT_THAT(drawn(plain.id(), 1, 1, test::TexturePixelShader), ElementsAre(128, 64, 255, 255));
}

TEST_F(TexturesOnWindowTest, DynamicUpdatesShowOnTheNextDraw)
{
    DynamicTexture texture(2, 2, TextureFormat::R8G8B8A8_Unorm);
    ASSERT_FALSE(texture.isEmpty());
    const Color red(255, 0, 0, 255);
    const Color green(0, 255, 0, 255);
    // The source is a single texel, yet all four texels turn red: this call spreads one colour
    // over the whole texture.
    ASSERT_TRUE(textures().fill(texture.id(), &red, 4, true));
    EXPECT_THAT(drawn(texture.id(), 2, 2, test::TexturePixelShader),
                ElementsAre(255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255));
    // The region is one texel at x 1, y 0, so only bytes 4 to 7 of the result change and the other
    // three texels keep the red of the earlier fill.
    ASSERT_TRUE(textures().fillRegion(texture.id(), &green, 4, {1, 0, 1, 1}, false));
    EXPECT_THAT(drawn(texture.id(), 2, 2, test::TexturePixelShader),
                ElementsAre(255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255));
    // A glyph into an A8 page samples as alpha.
    DynamicTexture page(2, 1, TextureFormat::A8_Unorm);
    // Bit 7 is the left pixel and is clear; bit 6 is the right one and is set. The page therefore
    // reads alpha 0, then 255, with red, green and blue sampled as 0.
    const uint8 bits[] = {0b01000000};
    ASSERT_TRUE(textures().mapFont(page, {0, 0, 2, 1}, bits, 1, 1));
    EXPECT_THAT(drawn(page.id(), 2, 1, test::TexturePixelShader), ElementsAre(0, 0, 0, 0, 0, 0, 0, 255));
}

TEST_F(TexturesOnWindowTest, SavedDDSFilesLoadAsTheSameTexture)
{
    const Image picture = Pattern(5, 3);
    const uint32 pitch = 5 * 4;
    // Rows are 20 bytes and packed, 60 bytes in all. A row pitch mixed up while saving or loading
    // would shift the second and third rows, and Pattern would make that visible.
    DynamicTexture texture(5, 3, picture.data(), pitch * 3, pitch, TextureFormat::R8G8B8A8_Unorm);
    ASSERT_TRUE(textures().saveDDS(texture.id(), u"picture.dds"));
    const Texture loaded(u"picture.dds", TextureOption::Unmipped);
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(loaded.size(), Size(5, 3));
    // Reads the loaded texture itself rather than drawing it, so sampling cannot hide a
    // difference.
    EXPECT_EQ(test::ReadLevel0(*device, *textures().getTexture(loaded.id())), PixelsOf(picture));

    // A float target read back from the GPU keeps its values.
    RenderTexture target({3, 2}, TextureFormat::R32_Float, D3D11MultiSample{1, 0});
    // The format stores only red. 0.25 is exact in binary floating point, so the values can be
    // compared for equality below.
    target.clear(ColorF(0.25, 0, 0, 1));
    ASSERT_TRUE(textures().saveDDS(target.id(), u"depth.dds"));
    const std::string file = test::ReadFileBytes(std::filesystem::current_path() / "depth.dds");
    // A DDS file starts with a 4-byte magic and a 124-byte header; 3 x 2 texels of 4 bytes add 24.
    // The check also keeps the reads below inside the file.
    ASSERT_EQ(file.size(), 128u + 24u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        float value = 0;
        // Copying the bytes avoids reading a float through a char pointer, which would break
        // aliasing and perhaps alignment. The last value starts at 128 + 5 * 4 = 148 and ends at
        // the file's 152 bytes.
        std::memcpy(&value, file.data() + 128 + i * 4, 4);
        EXPECT_EQ(value, 0.25f) << i;
    }
}

} // namespace
} // namespace sorv
