// The texture component on the recording back end: the kinds it makes and
// the lines of their failures, the CPU writes into dynamic textures, the
// glyph transfers, slices, and saving as DDS. The recording back end keeps
// every texture's texels in memory, so tests read what a transfer left.
#include "GraphicsEngine.hpp"

#include "engine/graphics/DepthStencilTexture.hpp"
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/graphics/GlyphCoverage.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/image/Image.hpp"
#include "platform/gpu/RecordingBackend.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The component's closing line for a creation that failed. Tests compare it whole, after the line
// that names the cause if there is one.
constexpr const char16_t* NotMadeLine = u"CTextureD3D11: Texture の作成に失敗しました。";

// Lays colours out as an R8G8B8A8 texture holds them, red first, so that the result can be
// compared with texelsOf.
std::vector<uint8> TexelBytes(std::initializer_list<Color> texels)
{
    std::vector<uint8> bytes;
    for (const Color& c : texels)
    {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
}

std::vector<uint8> Repeated(const Color& c, std::size_t count)
{
    std::vector<uint8> bytes;
    for (std::size_t i = 0; i < count; ++i)
    {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
}

// Reads the image's colours as raw bytes, which relies on a Color being exactly four bytes in the
// order r, g, b, a.
std::vector<uint8> PixelsOf(const Image& image)
{
    const auto* first = reinterpret_cast<const uint8*>(image.data());
    return {first, first + image.pixelCount() * 4};
}

// Texel i of a w x h picture is (i, 2i, 3i, 255).
Image Numbered(uint32 width, uint32 height)
{
    // Every texel of the small pictures used here differs, so a texel that lands in the wrong
    // place shows. The largest, 4 x 3, ends at (11, 22, 33, 255), well before a byte wraps.
    Image image(width, height);
    for (uint32 i = 0; i < width * height; ++i)
    {
        image.data()[i] = Color(static_cast<uint8>(i), static_cast<uint8>(2 * i), static_cast<uint8>(3 * i), 255);
    }
    return image;
}

// Starts the engine on a RecordingBackend, so that a test can act through textures() and then look
// at three things: the calls in the recorder, the texels in memory, and the lines in the log.
// Failures of the device are injected through the recorder.
class TextureComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { start(); }

    // SetUp runs this with the default setup. A test that needs other device abilities calls it
    // again with its own, which ends the first engine and drops every texture id taken from it.
    void start(gpu::RecordingSetup setup = {})
    {
        engine.reset();
        backend = std::make_shared<gpu::RecordingBackend>(setup);
        engine = std::make_unique<test::GraphicsEngine>(backend, gpu::NativeWindow{});
        ASSERT_TRUE(engine->graphics().init());
        // Starting the engine makes device calls and may log. Both records are emptied so that
        // counts and failure lines in a test come from the test alone.
        engine->test.log.clear();
        recorder().clear();
    }

    void TearDown() override
    {
        // A device call that the recorder counted as made on the wrong thread fails the test,
        // whichever test it was.
        EXPECT_EQ(recorder().wrongThreadCalls(), 0);
        engine.reset();
    }

    ISorvantTexture& textures() { return engine->textures(); }
    gpu::Recorder& recorder() { return backend->recorder(); }
    test::RecordedProfiler& profiler() { return *engine->test.profiler; }

    // The span is the texture's own memory, not a copy: writing through it changes the texture,
    // which TextureDDSTest::target uses. It must not outlive the texture.
    std::span<uint8> memoryOf(uint32 id) { return gpu::RecordedMemory(*textures().getTexture(id)); }
    // A copy of the memory with all mip levels, so it keeps its values when the texture is written
    // again.
    std::vector<uint8> texelsOf(uint32 id)
    {
        const std::span<uint8> memory = memoryOf(id);
        return {memory.begin(), memory.end()};
    }
    gpu::Texture2DDesc descOf(uint32 id) { return textures().getTexture(id)->desc(); }

    // Lines of other levels are left out and the order of logging is kept. Comparing the result
    // with ElementsAre thus also proves that no further failure was logged.
    std::vector<String> failLines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : engine->log().lines())
        {
            if (line.level == LogLevel::Fail)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

    // Makes a dynamic texture from tightly packed rows. The pitch is one byte a texel for A8 and
    // four for the rest: an RGBA texture 3 wide has a pitch of 12.
    uint32 dynamic(uint32 width, uint32 height, const std::vector<uint8>& initial,
                   TextureFormat format = TextureFormat::R8G8B8A8_Unorm)
    {
        const uint32 pitch = width * (format == TextureFormat::A8_Unorm ? 1 : 4);
        return textures().createDynamic(width, height, initial.data(), initial.size(), pitch, format);
    }

    // Held here as well as by the engine, so a test can reach the recorder directly. It is
    // declared before the engine and therefore destroyed after it.
    std::shared_ptr<gpu::RecordingBackend> backend;
    std::unique_ptr<test::GraphicsEngine> engine;
};

TEST_F(TextureComponentTest, CreationFailuresGiveTheNullTextureAfterTheirCause)
{
    const Image image(4, 4, Color(1, 2, 3, 4));
    const Array<Image> levels{Image(4, 4), Image(2, 2), Image(1, 1)};
    // Four rows of 16 bytes, exactly what the raw and dynamic cases ask for, so that the injected
    // failure is the one reason to fail.
    const std::vector<uint8> bytes(4 * 4 * 4, 7);
    const auto fromImage = [&](TextureOption option) { return textures().createFromImage(image, option); };
    const auto fromDynamic = [&]
    { return textures().createDynamic(4, 4, bytes.data(), bytes.size(), 16, TextureFormat::R8G8B8A8_Unorm); };
    struct Case
    {
        const char* kind;
        std::function<uint32()> create;
        gpu::Call call;
        // How many calls of this kind succeed before the failing one. A dynamic texture creates
        // its sampled texture first and its staging copy second, so 1 lets the first pass and
        // fails the second.
        int passing;
        gpu::Result result;
        const char16_t* cause;
    };
    // The cause tells the paths apart, "fail:" and "failed:" included, so the texts must match to
    // the letter. Lines for dynamic textures also print the result as a hexadecimal HRESULT:
    // OutOfMemory is 8007000e, Fail is 80004005.
    const Case cases[] = {
        {"image", [&] { return fromImage(TextureOption::Unmipped); }, gpu::Call::CreateTexture2D, 0, gpu::Result::Fail,
         u"failed: CreateTexture2D"},
        {"mipped image", [&] { return fromImage(TextureOption::MippedSRGB); }, gpu::Call::CreateTexture2D, 0,
         gpu::Result::Fail, u"failed: mipped CreateTexture2D"},
        {"image view", [&] { return fromImage(TextureOption::Mipped); }, gpu::Call::CreateShaderResourceView, 0,
         gpu::Result::Fail, u"failed: CreateShaderResourceView"},
        {"one image level", [&] { return textures().createFromImages({image}, TextureOption::Mipped); },
         gpu::Call::CreateTexture2D, 0, gpu::Result::Fail, u"fail: CreateTexture2D"},
        {"image levels", [&] { return textures().createFromImages(levels, TextureOption::Mipped); },
         gpu::Call::CreateTexture2D, 0, gpu::Result::Fail, u"failed: mipped CreateTexture2D"},
        {"raw",
         [&] { return textures().createFromRaw(4, 4, bytes.data(), bytes.size(), 16, TextureFormat::R8G8B8A8_Unorm); },
         gpu::Call::CreateTexture2D, 0, gpu::Result::Fail, u"failed: CreateTexture2D"},
        {"dynamic", fromDynamic, gpu::Call::CreateTexture2D, 0, gpu::Result::OutOfMemory,
         u"fail: CreateTexture2D D3D11_USAGE_DEFAULT. Error code: 8007000e"},
        {"dynamic staging", fromDynamic, gpu::Call::CreateTexture2D, 1, gpu::Result::Fail,
         u"fail: CreateTexture2D D3D11_USAGE_STAGING. Error code: 80004005"},
        {"dynamic view", fromDynamic, gpu::Call::CreateShaderResourceView, 0, gpu::Result::Fail,
         u"failed: CreateShaderResourceView"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        engine->test.log.clear();
        recorder().failAfter(c.call, c.passing, 1, c.result);
        EXPECT_EQ(c.create(), 0u);
        // Exactly two lines, the cause before the component's own; a third failure or the reverse
        // order would fail the case.
        EXPECT_THAT(failLines(), ElementsAre(String(c.cause), String(NotMadeLine)));
    }
    // Id 0 is the 16 x 16 yellow null texture, usable as any other.
    EXPECT_EQ(textures().getSize(0), Size(16, 16));
    EXPECT_EQ(texelsOf(0), Repeated(Color(255, 255, 0, 255), 16 * 16));
    EXPECT_NE(textures().getShaderResourceView(0), nullptr);
}

TEST_F(TextureComponentTest, SourcesThatCannotFillATextureAreRefused)
{
    // Enough for 4 x 4 RGBA texels at a pitch of 16. The cases that fall short pass a smaller size
    // with the same pointer.
    const std::vector<uint8> bytes(64);
    const Image full(4, 4);
    struct Case
    {
        const char* kind;
        std::function<uint32()> create;
        std::vector<String> lines;
    };
    const String emptyImage = u"CTextureD3D11: 空の Image から Texture を作成することはできません。";
    const String emptySource = u"CTextureD3D11: 空の src から Texture を作成することはできません。";
    // A null pointer with a size, or an image without pixels, gets a line about the empty source.
    // Data that exists but falls short gets the general line: 63 bytes are less than 4 x 16 = 64,
    // and 47 less than 4 x 12 = 48.
    const Case cases[] = {
        {"empty image", [&] { return textures().createFromImage(Image(), TextureOption::Mipped); }, {emptyImage}},
        {"no images", [&] { return textures().createFromImages({}, TextureOption::Unmipped); }, {emptyImage}},
        {"raw without data",
         [&] { return textures().createFromRaw(4, 4, nullptr, 64, 16, TextureFormat::R8G8B8A8_Unorm); },
         {emptySource}},
        {"dynamic without data",
         [&] { return textures().createDynamic(4, 4, nullptr, 64, 16, TextureFormat::R8G8B8A8_Unorm); },
         {emptySource}},
        // Refused silently by the data; only the component's line.
        {"raw data short of height x pitch",
         [&] { return textures().createFromRaw(4, 4, bytes.data(), 63, 16, TextureFormat::R8G8B8A8_Unorm); },
         {NotMadeLine}},
        {"dynamic data short of height x pitch",
         [&] { return textures().createDynamic(4, 4, bytes.data(), 47, 12, TextureFormat::R8G8B8A8_Unorm); },
         {NotMadeLine}},
        {"an empty level",
         [&] {
             // The empty second image is refused although an unmipped texture would use the first
             // alone.
             return textures().createFromImages({full, Image()}, TextureOption::Unmipped);
         },
         {NotMadeLine}},
        {"a level smaller than halving gives",
         [&] {
             // Halving 4 x 4 gives 2 x 2, so a second image of 2 x 1 does not fit the chain.
             return textures().createFromImages({full, Image(2, 1)}, TextureOption::Mipped);
         },
         {NotMadeLine}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        engine->test.log.clear();
        recorder().clear();
        EXPECT_EQ(c.create(), 0u);
        EXPECT_THAT(failLines(), ElementsAreArray(c.lines));
        // The refusal has to come before the device is asked for anything, so not one texture
        // creation may be recorded.
        EXPECT_EQ(recorder().count(gpu::Call::CreateTexture2D), 0);
    }
    // Without data a dynamic texture starts cleared; one level of a
    // mismatched array is all an unmipped texture takes.
    EXPECT_NE(textures().createDynamic(4, 4, nullptr, 0, 0, TextureFormat::A8_Unorm), 0u);
    EXPECT_NE(textures().createFromImages({full, Image(2, 1)}, TextureOption::Unmipped), 0u);
}

TEST_F(TextureComponentTest, ImageTexturesCarryTheirMipChainAndFormat)
{
    struct Case
    {
        uint32 width;
        uint32 height;
        TextureOption option;
        uint32 levels;
        gpu::Format format;
    };
    const Case cases[] = {
        {1, 1, TextureOption::Mipped, 1, gpu::Format::R8G8B8A8_Unorm},
        {256, 128, TextureOption::Mipped, 8, gpu::Format::R8G8B8A8_Unorm},
        {300, 7, TextureOption::MippedSRGB, 3, gpu::Format::R8G8B8A8_Unorm_SRGB},
        {300, 7, TextureOption::UnmippedSRGB, 1, gpu::Format::R8G8B8A8_Unorm_SRGB},
        {64, 64, TextureOption::Unmipped, 1, gpu::Format::R8G8B8A8_Unorm},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " option " << int(c.option));
        const uint32 id = textures().createFromImage(Image(c.width, c.height), c.option);
        // Id 0 would be the null texture, and the checks below would then describe that one.
        ASSERT_NE(id, 0u);
        const gpu::Texture2DDesc desc = descOf(id);
        EXPECT_EQ(desc.mipLevels, c.levels);
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.usage, gpu::Usage::Immutable);
        EXPECT_EQ(desc.bindFlags, gpu::BindFlag::ShaderResource);
        // Having mipmaps means more than one level. The 1 x 1 image is created as Mipped, yet its
        // chain is one level long, so the answer is false.
        EXPECT_EQ(textures().hasMipmaps(id), c.levels > 1);
        // The view must reach every level of the texture, or the smaller ones could not be
        // sampled.
        EXPECT_EQ(textures().getShaderResourceView(id)->desc().mipLevels, c.levels);
        // TextureFormat and gpu::Format give these formats the same numbers, which is what makes
        // the cast a fair comparison.
        EXPECT_EQ(static_cast<gpu::Format>(textures().getFormat(id)), c.format);
    }

    // Level 1 is the halved image, stored right after level 0.
    const Image image = Numbered(4, 2);
    const uint32 id = textures().createFromImage(image, TextureOption::Mipped);
    // 4 x 2 texels take 32 bytes and the halved 2 x 1 image another 8, so the texture's memory is
    // 40 bytes in all.
    std::vector<uint8> expected = PixelsOf(image);
    const std::vector<uint8> halved = PixelsOf(image.halved());
    expected.insert(expected.end(), halved.begin(), halved.end());
    EXPECT_EQ(texelsOf(id), expected);
}

// The format is read again for each texture asked for, also one made again
// in place with another format, and a released id reads as unknown.
TEST_F(TextureComponentTest, TheFormatReadIsTheTexturesCurrentOne)
{
    const uint32 image = textures().createFromImage(Image(4, 4), TextureOption::Unmipped);
    const uint32 target = textures().createRenderTexture({8, 8}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{1, 0});
    ASSERT_NE(image, 0u);
    ASSERT_NE(target, 0u);
    EXPECT_EQ(textures().getFormat(target), TextureFormat::R8G8B8A8_Unorm);
    // Asked twice on purpose: a repeated question must give the same answer as the first.
    EXPECT_EQ(textures().getFormat(target), TextureFormat::R8G8B8A8_Unorm);
    ASSERT_TRUE(textures().recreateRenderTexture(target, {8, 8}, TextureFormat::A8_Unorm, D3D11MultiSample{1, 0}));
    EXPECT_EQ(textures().getFormat(target), TextureFormat::A8_Unorm);
    // Another id is asked between two questions about the target, so an answer kept from the
    // previous id would show.
    EXPECT_EQ(textures().getFormat(image), TextureFormat::R8G8B8A8_Unorm);
    EXPECT_EQ(textures().getFormat(target), TextureFormat::A8_Unorm);
    // The two ways to let go differ: after release the id answers as the null texture does, after
    // releaseResources it answers Unknown.
    textures().release(target);
    EXPECT_EQ(textures().getFormat(target), textures().getFormat(0)) << "the null texture's";
    textures().releaseResources(image);
    EXPECT_EQ(textures().getFormat(image), TextureFormat::Unknown);
}

TEST_F(TextureComponentTest, ImageLevelsAreTakenAsGivenUpToTheFirstImagesChain)
{
    // Halving a red image would give red again, so green and blue in the lower levels prove that
    // the images given were used.
    const Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);
    const Array<Image> levels{Image(4, 4, red), Image(2, 2, green), Image(1, 1, blue)};
    uint32 id = textures().createFromImages(levels, TextureOption::Mipped);
    // The levels follow one another in memory, 16 + 4 + 1 texels, 84 bytes together.
    std::vector<uint8> expected = Repeated(red, 16);
    for (const auto& more : {Repeated(green, 4), Repeated(blue, 1)})
    {
        expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ(texelsOf(id), expected);

    id = textures().createFromImages(levels, TextureOption::Unmipped);
    EXPECT_EQ(descOf(id).mipLevels, 1u);
    // A 4 x 2 image's chain has two levels: the third image is not used.
    id = textures().createFromImages({Image(4, 2, red), Image(2, 1, green), Image(1, 1, white)}, TextureOption::Mipped);
    EXPECT_EQ(descOf(id).mipLevels, 2u);
}

TEST_F(TextureComponentTest, DynamicTexturesAreSampledTexturesWithAStagingCopy)
{
    const std::vector<uint8> initial = TexelBytes({{1, 2, 3, 4}, {5, 6, 7, 8}});
    const uint32 id = dynamic(2, 1, initial);
    ASSERT_NE(id, 0u);
    // Default usage, where textures made from images are Immutable, since a dynamic texture has to
    // accept copies later on.
    EXPECT_EQ(descOf(id).usage, gpu::Usage::Default);
    EXPECT_EQ(descOf(id).bindFlags, gpu::BindFlag::ShaderResource);
    EXPECT_EQ(descOf(id).mipLevels, 1u);
    // The sampled texture and its staging copy. The recorder was emptied at the end of start(), so
    // nothing else is counted.
    EXPECT_EQ(recorder().count(gpu::Call::CreateTexture2D), 2);
    EXPECT_EQ(texelsOf(id), initial);
    // The staging copy starts with the same data: a region written later
    // keeps the rest of it.
    const Color value(9, 9, 9, 9);
    ASSERT_TRUE(textures().fillRegion(id, &value, 4, {1, 0, 1, 1}, true));
    EXPECT_EQ(texelsOf(id), TexelBytes({{1, 2, 3, 4}, value}));
}

TEST_F(TextureComponentTest, WholeUpdatesNeedDataThatFillsTheTextureInItsFormat)
{
    // 3 x 2 texels, rows of 12 bytes.
    std::vector<uint8> padded(32);
    for (std::size_t i = 0; i < padded.size(); ++i)
    {
        padded[i] = static_cast<uint8>(i + 1);
    }
    // At a pitch of 16 each row has 12 bytes of texels and 4 of padding. Bytes 0 to 11 and 16 to
    // 27 should arrive, and the padding should not.
    std::vector<uint8> paddedRows(padded.begin(), padded.begin() + 12);
    paddedRows.insert(paddedRows.end(), padded.begin() + 16, padded.begin() + 28);
    const std::vector<uint8> packed(padded.begin(), padded.begin() + 24);
    struct Case
    {
        const char* kind;
        std::size_t size;
        uint32 pitch;
        TextureFormat format;
        bool updated;
        std::vector<uint8> texels;
    };
    const std::vector<uint8> zeros(24);
    // A pitch of 8 cannot hold a row of 12 bytes, and 23 bytes are one short of 12 x 2. The sRGB
    // format has texels of the same size, but an update must name the texture's own format.
    const Case cases[] = {
        {"packed rows", 24, 12, TextureFormat::R8G8B8A8_Unorm, true, packed},
        {"padded rows", 32, 16, TextureFormat::R8G8B8A8_Unorm, true, paddedRows},
        {"rows shorter than the texture's", 32, 8, TextureFormat::R8G8B8A8_Unorm, false, zeros},
        {"less than pitch x height", 23, 12, TextureFormat::R8G8B8A8_Unorm, false, zeros},
        {"another format", 24, 12, TextureFormat::R8G8B8A8_Unorm_SRGB, false, zeros},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // A fresh texture for every case, so a refused update is seen to leave the zeros alone.
        const uint32 id = dynamic(3, 2, zeros);
        EXPECT_EQ(textures().update(id, padded.data(), c.size, c.pitch, c.format, true), c.updated);
        EXPECT_EQ(texelsOf(id), c.texels);
    }
    const uint32 id = dynamic(3, 2, zeros);
    EXPECT_FALSE(textures().update(id, nullptr, 24, 12, TextureFormat::R8G8B8A8_Unorm, true));
    // Textures made from images have no staging copy.
    const uint32 immutable = textures().createFromImage(Image(3, 2), TextureOption::Unmipped);
    EXPECT_FALSE(textures().update(immutable, packed.data(), 24, 12, TextureFormat::R8G8B8A8_Unorm, true));
    EXPECT_FALSE(textures().fill(immutable, packed.data(), 4, true));
}

TEST_F(TextureComponentTest, AWriteThatMayNotWaitFailsOnABusyStagingCopy)
{
    const std::vector<uint8> zeros(16);
    const uint32 id = dynamic(2, 2, zeros);
    const Color value(1, 2, 3, 4);
    recorder().clear();
    // The last argument says whether the write may wait for the staging copy. False maps it with
    // DoNotWait, true with no flags.
    ASSERT_TRUE(textures().fill(id, &value, 4, false));
    ASSERT_TRUE(textures().fill(id, &value, 4, true));
    // A recorded Map keeps its map type in values[1] and its flags in values[2].
    const auto maps = recorder().calls(gpu::Call::Map);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].values[1], static_cast<double>(gpu::MapType::Write));
    EXPECT_EQ(maps[0].values[2], static_cast<double>(gpu::MapFlag::DoNotWait));
    EXPECT_EQ(maps[1].values[2], 0.0);

    const uint32 fresh = dynamic(2, 2, zeros);
    recorder().clear();
    // Stands for a device that is still using the staging copy. A write that may not wait has to
    // give up then, with nothing copied to the texture.
    recorder().fail(gpu::Call::Map, 1, gpu::Result::WasStillDrawing);
    EXPECT_FALSE(textures().fill(fresh, &value, 4, false));
    EXPECT_EQ(recorder().count(gpu::Call::CopyResource), 0);
    EXPECT_EQ(texelsOf(fresh), zeros);
}

TEST_F(TextureComponentTest, AWholeUpdateThatWaitsWritesTheTextureStraightFromTheData)
{
    const std::vector<uint8> zeros(16);
    std::vector<uint8> texels(16);
    for (std::size_t i = 0; i < texels.size(); ++i)
    {
        texels[i] = static_cast<uint8>(i + 1);
    }
    // A staging copy that is busy stops only the update that may not wait.
    const uint32 id = dynamic(2, 2, zeros);
    recorder().clear();
    // The failure is meant for one Map call, and the update that may not wait uses it up.
    recorder().fail(gpu::Call::Map, 1, gpu::Result::WasStillDrawing);
    EXPECT_FALSE(textures().update(id, texels.data(), 16, 8, TextureFormat::R8G8B8A8_Unorm, false));
    EXPECT_EQ(texelsOf(id), zeros);
    // Taken after the first update, so that the waiting one can be shown to map nothing: it goes
    // through UpdateSubresource and never needs the staging copy.
    const int maps = recorder().count(gpu::Call::Map);
    EXPECT_TRUE(textures().update(id, texels.data(), 16, 8, TextureFormat::R8G8B8A8_Unorm, true));
    EXPECT_EQ(recorder().count(gpu::Call::Map), maps);
    EXPECT_EQ(recorder().count(gpu::Call::UpdateSubresource), 1);
    EXPECT_EQ(texelsOf(id), texels);
}

TEST_F(TextureComponentTest, FillsSetEveryTexelOfTheirRectangleInsideTheTexture)
{
    // Not zero, so a texel left alone can be told from one that was cleared.
    const Color was(1, 1, 1, 1);
    const Color value(9, 8, 7, 6);
    // A 4 x 3 texture; the masks mark the texels that get the value.
    struct Case
    {
        const char* kind;
        Optional<Rect> rect; // absent: the whole texture
        uint32 pixelSize;
        // A rectangle wholly outside the texture is still a success that writes nothing; a value
        // of the wrong size is a failure.
        bool result;
        std::vector<int> mask;
    };
    // Rectangles are x, y, width, height, and the masks run row by row. {-2, -2, 3, 3} covers x
    // and y from -2 to 0, which leaves texel (0, 0); {3, 2, 5, 5} leaves (3, 2), the last of the
    // twelve.
    const Case cases[] = {
        {"whole", {}, 4, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"inside", Rect{1, 1, 2, 1}, 4, true, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"over the top left", Rect{-2, -2, 3, 3}, 4, true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"over the bottom right", Rect{3, 2, 5, 5}, 4, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"at the right edge", Rect{4, 0, 1, 1}, 4, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"below the bottom edge", Rect{0, 5, 1, 1}, 4, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a value of another size", Rect{0, 0, 1, 1}, 8, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a whole value of another size", {}, 2, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const uint32 id = dynamic(4, 3, Repeated(was, 12));
        const bool result = c.rect.hasValue() ? textures().fillRegion(id, &value, c.pixelSize, c.rect.value(), true)
                                              : textures().fill(id, &value, c.pixelSize, true);
        EXPECT_EQ(result, c.result);
        std::vector<uint8> expected;
        for (const int marked : c.mask)
        {
            const Color texel = marked ? value : was;
            expected.insert(expected.end(), {texel.r, texel.g, texel.b, texel.a});
        }
        EXPECT_EQ(texelsOf(id), expected);
    }
    // Only the clamped rectangle is copied to the texture.
    const uint32 id = dynamic(4, 3, Repeated(was, 12));
    recorder().clear();
    // Columns -1 to 1 become 0 to 1 and rows 1 to 9 become 1 to 2, so a 2 x 2 block at (0, 1)
    // remains.
    ASSERT_TRUE(textures().fillRegion(id, &value, 4, {-1, 1, 3, 9}, true));
    const auto copies = recorder().calls(gpu::Call::CopySubresourceRegion);
    ASSERT_EQ(copies.size(), 1u);
    // The values are the destination: subresource 0, then x 0, y 1, z 0, the corner of the clamped
    // rectangle.
    EXPECT_THAT(copies[0].values, ElementsAre(0, 0, 1, 0));
    EXPECT_EQ(recorder().count(gpu::Call::CopyResource), 0);
}

TEST_F(TextureComponentTest, RegionUpdatesTakeTheirTexelsFromAPictureOfTheWholeTexture)
{
    // The source has the size of the texture, not of the rectangle, and its texels all differ. A
    // copy that began at the source's first texel would put the wrong ones into the rectangle.
    const Image picture = Numbered(4, 3);
    const std::vector<uint8> source = PixelsOf(picture);
    const std::vector<uint8> zeros(48);
    struct Case
    {
        const char* kind;
        std::size_t size;
        uint32 pixelSize;
        uint32 pitch;
        Rect rect;
        bool result;
        std::vector<int> mask; // texels taken from the picture
    };
    const std::vector<int> none(12, 0);
    // {1, 1, 2, 2} in a texture 4 wide is texels 5 and 6 of row 1, 9 and 10 of row 2.
    const std::vector<int> middle = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0};
    // The rows are counted as size / pitch, rounded down: 50 / 16 gives the 3 that are needed, 47
    // / 16 only 2. The pitch must be width x pixel size, and the pixel size the texel's. With both
    // at zero that product still holds, so this case has to be refused for another reason.
    const Case cases[] = {
        {"inside", 48, 4, 16, {1, 1, 2, 2}, true, middle},
        {"clamped", 48, 4, 16, {-3, 1, 6, 9}, true, {0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0}},
        {"size with a partial row more", 50, 4, 16, {1, 1, 2, 2}, true, middle},
        {"outside", 48, 4, 16, {0, 3, 2, 2}, true, none},
        {"pitch not width x pixel size", 48, 4, 15, {1, 1, 2, 2}, false, none},
        {"pixel size not the texel's", 48, 2, 8, {1, 1, 2, 2}, false, none},
        {"fewer rows than the texture", 47, 4, 16, {1, 1, 2, 2}, false, none},
        {"no pitch", 48, 0, 0, {1, 1, 2, 2}, false, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const uint32 id = dynamic(4, 3, zeros);
        EXPECT_EQ(textures().updateRegion(id, source.data(), c.size, c.pixelSize, c.pitch, c.rect, true), c.result);
        std::vector<uint8> expected(48);
        for (std::size_t i = 0; i < 12; ++i)
        {
            if (c.mask[i])
            {
                // The same offset on both sides: a texel keeps its place between picture and
                // texture.
                std::memcpy(expected.data() + i * 4, source.data() + i * 4, 4);
            }
        }
        EXPECT_EQ(texelsOf(id), expected);
    }
}

TEST_F(TextureComponentTest, GlyphTransfersNeedADynamicPageOfTheirFormat)
{
    // Compared letter for letter with the log. The usage line names mapFont() for outline
    // transfers too, so both kinds of transfer expect the same text.
    const String usage = u"failed: CTextureD3D11::mapFont() Texture usage が Dyanmic ではありません。";
    const String notA8 = u"failed: CTextureD3D11::mapFont() TextureFormat が A8_Unorm ではありません。";
    const String notRGBA = u"failed: CTextureD3D11::mapOutlineFont() TextureFormat が R8G8B8A8_Unorm ではありません。";
    const uint8 bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const Image glyph(2, 2, Color(1, 2, 3, 4));
    const Texture image(Array<Image>{Image(4, 4)}, TextureOption::Unmipped);
    const RenderTexture target({4, 4}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{1, 0});
    const DynamicTexture rgbaPage(4, 4, TextureFormat::R8G8B8A8_Unorm);
    const DynamicTexture alphaPage(4, 4, TextureFormat::A8_Unorm);
    // If either creation had failed, the case would run on the null texture and still get the
    // usage line, for the wrong reason.
    ASSERT_FALSE(image.isEmpty());
    ASSERT_FALSE(target.isEmpty());
    struct Case
    {
        const char* kind;
        // Null stands for a default-constructed Texture, which is the null texture.
        const Texture* texture;
        bool outline;
        String line;
    };
    const Case cases[] = {
        {"glyph into an image texture", &image, false, usage},
        // Default usage like a dynamic texture, but no staging copy.
        {"outline into a render texture", &target, true, usage},
        {"glyph into the null texture", nullptr, false, usage},
        {"glyph into an R8G8B8A8 page", &rgbaPage, false, notA8},
        {"outline into an A8 page", &alphaPage, true, notRGBA},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        engine->test.log.clear();
        const Texture texture = c.texture ? *c.texture : Texture();
        const bool mapped = c.outline ? textures().mapOutlineFont(texture, {0, 0, 2, 2}, glyph)
                                      : textures().mapFont(texture, {0, 0, 2, 2}, bits, 1, GlyphFormat::OneBit);
        EXPECT_FALSE(mapped);
        // A single line in each case: the usage is judged before the format, and the first refusal
        // ends the transfer.
        EXPECT_THAT(failLines(), ElementsAre(c.line));
    }
}

TEST_F(TextureComponentTest, GlyphsLandInTheirRectangleOfThePage)
{
    const DynamicTexture page(8, 4, TextureFormat::A8_Unorm);
    const std::vector<uint8> blank(32);
    // A page made without data starts at zero, so whatever differs later was written by a glyph.
    // Texel (x, y) is byte y x 8 + x.
    ASSERT_EQ(texelsOf(page.id()), blank);
    // Two one-bit rows, a byte each, four bytes apart.
    const uint8 bits[] = {0b10100000, 0, 0, 0, 0b01000000};
    recorder().clear();
    ASSERT_TRUE(textures().mapFont(page, {2, 1, 3, 2}, bits, 4, GlyphFormat::OneBit));
    std::vector<uint8> expected = blank;
    // The rectangle starts at (2, 1), so columns 0 and 2 of the first row land at x 2 and 4 of
    // page row 1, and column 1 of the second at x 3 of row 2.
    expected[8 + 2] = 255;
    expected[8 + 4] = 255;
    expected[16 + 3] = 255;
    EXPECT_EQ(texelsOf(page.id()), expected);
    // Glyph transfers always wait.
    ASSERT_EQ(recorder().count(gpu::Call::Map), 1);
    EXPECT_EQ(recorder().calls(gpu::Call::Map)[0].values[2], 0.0);

    const uint8 grey[] = {2, 4};
    // Grey4 values run from 0 to 4 and are stretched to a full byte: 2 x 255 / 4 is 127 after
    // rounding down, and 4 gives 255.
    ASSERT_TRUE(textures().mapFont(page, {6, 3, 2, 1}, grey, 2, GlyphFormat::Grey4));
    expected[24 + 6] = 127;
    expected[24 + 7] = 255;
    EXPECT_EQ(texelsOf(page.id()), expected);

    // Refused, writing nothing: past the page's edge, and a pitch shorter
    // than the rows it would read.
    EXPECT_FALSE(textures().mapFont(page, {6, 0, 3, 1}, grey, 3, 6));
    // Rows of three one-byte texels do not fit a pitch of 2.
    EXPECT_FALSE(textures().mapFont(page, {0, 0, 3, 2}, grey, 2, 6));
    EXPECT_FALSE(textures().mapFont(page, {0, 0, 9, 1}, bits, 1, GlyphFormat::OneBit));
    EXPECT_EQ(texelsOf(page.id()), expected);
}

TEST_F(TextureComponentTest, OutlinedGlyphsCopyTheImageRowsIntoTheRectangle)
{
    const DynamicTexture page(4, 3, TextureFormat::R8G8B8A8_Unorm);
    const Image glyph = Numbered(3, 2);
    // The glyph is 3 wide and the rectangle 2, so the third texel of each row is dropped. The rows
    // are still taken from their own starts, not read on as one run.
    ASSERT_TRUE(textures().mapOutlineFont(page, {1, 1, 2, 2}, glyph));
    const Color none(0, 0, 0, 0);
    const Color* row0 = glyph[0];
    const Color* row1 = glyph[1];
    EXPECT_EQ(texelsOf(page.id()),
              TexelBytes({none, none, none, none, none, row0[0], row0[1], none, none, row1[0], row1[1], none}));
    // An image smaller than the rectangle would be read past its end.
    EXPECT_FALSE(textures().mapOutlineFont(page, {0, 0, 4, 1}, glyph));
    EXPECT_FALSE(textures().mapOutlineFont(page, {0, 0, 1, 3}, glyph));
}

TEST_F(TextureComponentTest, FillingADynamicTextureWithAnImageMakesItOnFirstUse)
{
    // Default-constructed, it has no texture of its own yet. The first fill creates one with the
    // image's size in R8G8B8A8, and later fills update that one.
    DynamicTexture texture;
    const Image first = Numbered(3, 2);
    ASSERT_TRUE(texture.fill(first));
    EXPECT_EQ(texture.size(), Size(3, 2));
    EXPECT_EQ(texture.format(), TextureFormat::R8G8B8A8_Unorm);
    EXPECT_EQ(texelsOf(texture.id()), PixelsOf(first));
    // Kept to show that a refused fill neither releases the texture nor makes another of the new
    // size.
    const uint32 id = texture.id();
    // Fewer rows than the texture: the update's size check refuses it.
    EXPECT_FALSE(texture.fill(Image(3, 1, Color(9, 9, 9))));
    EXPECT_EQ(texture.id(), id);
    EXPECT_EQ(texelsOf(id), PixelsOf(first));
    ASSERT_TRUE(texture.fill(Image(3, 2, Color(9, 9, 9))));
    EXPECT_EQ(texelsOf(id), Repeated(Color(9, 9, 9), 6));
}

TEST_F(TextureComponentTest, SlicesTakeTheirCoordinatesFromTheTexturesSize)
{
    // Wider than high, so a slice that divided by the wrong side would give other coordinates.
    const Texture wide(Array<Image>{Image(64, 32)}, TextureOption::Unmipped);
    const Texture square(Array<Image>{Image(64, 64)}, TextureOption::Unmipped);
    struct Case
    {
        const char* kind;
        TextureSlice slice;
        std::array<float, 4> uv;
        double width;
        double height;
    };
    // Coordinates are texels over the texture's side: 16 / 64 = 0.25 to 32 / 64 = 0.5 across, 16 /
    // 32 = 0.5 down. Tiling 128 over 64 gives 2, past the edge. Stretching and scaling change the
    // size drawn and leave the coordinates alone.
    const Case cases[] = {
        {"region", wide.region(16, 0, 16, 16), {0.25f, 0.0f, 0.5f, 0.5f}, 16, 16},
        {"region of a RectF", wide.region(RectF(16, 0, 16, 16)), {0.25f, 0.0f, 0.5f, 0.5f}, 16, 16},
        {"tiled", square.tiled(128, 128), {0.0f, 0.0f, 2.0f, 2.0f}, 128, 128},
        {"tiled by a Vec2", square.tiled(Vec2(32, 16)), {0.0f, 0.0f, 0.5f, 0.25f}, 32, 16},
        {"stretched", wide.stretched(Vec2(10, 20)), {0.0f, 0.0f, 1.0f, 1.0f}, 10, 20},
        {"scaled", wide.region(16, 0, 16, 16).scaled(2, 0.5), {0.25f, 0.0f, 0.5f, 0.5f}, 32, 8},
        {"scaled by a Vec2", wide.stretched(10, 20).scaled(Vec2(3, 1)), {0.0f, 0.0f, 1.0f, 1.0f}, 30, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Exact comparison is sound here because every expected coordinate is a fraction that a
        // float holds without rounding.
        EXPECT_THAT((std::array{c.slice.uvLeft, c.slice.uvTop, c.slice.uvRight, c.slice.uvBottom}),
                    ElementsAreArray(c.uv));
        EXPECT_EQ(c.slice.width, c.width);
        EXPECT_EQ(c.slice.height, c.height);
    }
    // A slice carries the texture it was cut from, so it can be drawn on its own.
    EXPECT_EQ(cases[0].slice.texture.id(), wide.id());
}

TEST_F(TextureComponentTest, CreationsFromFilesAndLastReleasesAreCounted)
{
    // The start made the built-in primitive meshes.
    const int started = profiler().assetCreations;
    {
        // A file that cannot be read gives the null texture, hence the size of 16 x 16, and the
        // attempt still counts as a creation.
        const Texture missing(u"missing.png", TextureOption::Mipped);
        EXPECT_TRUE(missing.isEmpty());
        EXPECT_EQ(missing.size(), Size(16, 16));
        EXPECT_TRUE(engine->log().contains(LogLevel::Fail, u"missing.png"));
        EXPECT_TRUE(engine->log().contains(LogLevel::Fail, u"空の Image から Texture を作成することはできません。"));
        EXPECT_EQ(profiler().assetCreations, started + 1);
    }
    // The missing texture has gone out of scope by now, but it held the null texture, whose
    // handles are not counted as releases.
    EXPECT_EQ(profiler().assetReleases, 0);

    ASSERT_TRUE(Numbered(4, 2).save(u"four.png"));
    Texture loaded(u"four.png", TextureOption::Unmipped);
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(texelsOf(loaded.id()), PixelsOf(Numbered(4, 2)));
    const DynamicTexture page(4, 4, TextureFormat::A8_Unorm);
    // The missing file, the loaded one and the page.
    EXPECT_EQ(profiler().assetCreations, started + 3);
    // Both handles name one texture. Releasing the first leaves it in use, and the count rises
    // when the last one lets go.
    Texture copy = loaded;
    loaded.release();
    EXPECT_EQ(profiler().assetReleases, 0);
    copy.release();
    EXPECT_EQ(profiler().assetReleases, 1);
}

TEST_F(TextureComponentTest, BindingSetsTheViewOfOneSlot)
{
    const uint32 id = textures().createFromImage(Image(2, 2), TextureOption::Unmipped);
    const auto view = textures().getShaderResourceView(id);
    // A reference to the context's live state, so the bindings made after this line are visible
    // through it.
    const gpu::PipelineState& bound = engine->graphics().getDevice().getContext()->state();
    textures().setPS(3, id);
    // Slot 1, texture 0: the null texture can be bound like any other.
    textures().setVS(1, 0);
    EXPECT_EQ(bound.pixelStage.shaderResources[3], view);
    // The slot beside the one that was set must stay empty.
    EXPECT_EQ(bound.pixelStage.shaderResources[2], nullptr);
    EXPECT_EQ(bound.vertexStage.shaderResources[1], textures().getShaderResourceView(0));
    ASSERT_NE(textures().getShaderResourceViewAddress(id), nullptr);
    EXPECT_EQ(*textures().getShaderResourceViewAddress(id), view);
}

// Adds what the tests of saveDDS share: the file in the current directory, its bytes, and render
// textures with known contents. Tests here overwrite the same saved.dds, so each reads it right
// after the save it checks.
class TextureDDSTest : public TextureComponentTest
{
protected:
    std::filesystem::path saved() const { return std::filesystem::current_path() / "saved.dds"; }
    std::string savedBytes() const { return test::ReadFileBytes(saved()); }

    static uint32 FourCCOf(const std::string& file)
    {
        uint32 value = 0;
        // The code lies 80 bytes into the header, which follows the 4 bytes of "DDS ". The file
        // must have at least 88 bytes, so check its size first.
        std::memcpy(&value, file.data() + 84, 4);
        return value;
    }

    // A render texture whose level 0 holds the bytes.
    RenderTexture target(uint32 width, uint32 height, TextureFormat format, const std::vector<uint8>& bytes)
    {
        RenderTexture texture({static_cast<int32>(width), static_cast<int32>(height)}, format, D3D11MultiSample{1, 0});
        // The texels are written straight into the recorded memory, without a device call, so any
        // format can be given contents that a draw could not easily produce.
        const std::span<uint8> memory = memoryOf(texture.id());
        // The caller's bytes must fill the texture exactly, 3 x 2 texels of 8 bytes being 48,
        // because the copy below relies on it.
        EXPECT_EQ(memory.size(), bytes.size());
        std::copy(bytes.begin(), bytes.end(), memory.begin());
        return texture;
    }
};

TEST_F(TextureDDSTest, FilesHoldLevelZeroInTheFormatsOwnLayout)
{
    struct Case
    {
        TextureFormat format;
        uint32 texelBytes;
        // Float formats are marked by their Direct3D 9 format number in place of four letters, 111
        // for a single half float up to 116 for four floats.
        uint32 fourCC; // 0: uncompressed RGBA
    };
    const Case cases[] = {
        {TextureFormat::R32G32B32A32_Float, 16, 116}, {TextureFormat::R16G16B16A16_Float, 8, 113},
        {TextureFormat::R32G32_Float, 8, 115},        {TextureFormat::R16G16_Float, 4, 112},
        {TextureFormat::R32_Float, 4, 114},           {TextureFormat::R16_Float, 2, 111},
        {TextureFormat::R8G8B8A8_Unorm, 4, 0},        {TextureFormat::R8G8B8A8_Unorm_SRGB, 4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<uint32>(c.format));
        std::vector<uint8> bytes(3 * 2 * c.texelBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            // Steps of 7 do not repeat within 256 bytes, and the longest texture here has 96, so a
            // shifted or swapped byte shows.
            bytes[i] = static_cast<uint8>(i * 7 + 1);
        }
        const RenderTexture texture = target(3, 2, c.format, bytes);
        ASSERT_TRUE(textures().saveDDS(texture.id(), u"saved.dds"));
        const std::string file = savedBytes();
        // A 3 x 2 R32_FLOAT texture gives 128 + 24 bytes.
        ASSERT_EQ(file.size(), 128 + bytes.size());
        EXPECT_EQ(file.substr(0, 4), "DDS ");
        EXPECT_EQ(FourCCOf(file), c.fourCC);
        // After 4 + 124 bytes of header come the rows, with no padding between them.
        EXPECT_EQ(file.substr(128), std::string(bytes.begin(), bytes.end()));
    }
    // An RGBA8 file reads back as the texture's pixels.
    const Image picture = Numbered(3, 2);
    const RenderTexture texture = target(3, 2, TextureFormat::R8G8B8A8_Unorm, PixelsOf(picture));
    ASSERT_TRUE(textures().saveDDS(texture.id(), u"saved.dds"));
    EXPECT_EQ(PixelsOf(Image(FilePath(u"saved.dds"))), PixelsOf(picture));
}

TEST_F(TextureDDSTest, MippedTexturesSaveTheirFirstLevel)
{
    const Image picture = Numbered(4, 2);
    const uint32 id = textures().createFromImage(picture, TextureOption::Mipped);
    ASSERT_EQ(descOf(id).mipLevels, 2u);
    ASSERT_TRUE(textures().saveDDS(id, u"saved.dds"));
    const std::string file = savedBytes();
    // 32 bytes are the 4 x 2 texels of level 0. The 8 bytes of level 1 must not follow.
    ASSERT_EQ(file.size(), 128u + 32u);
    const std::vector<uint8> pixels = PixelsOf(picture);
    EXPECT_EQ(file.substr(128), std::string(pixels.begin(), pixels.end()));
}

TEST_F(TextureDDSTest, WhatCannotBeSavedIsRefusedAndNothingIsWritten)
{
    gpu::RecordingSetup setup;
    // Declares four samples available for R8G8B8A8, which the multisampled texture below needs.
    // The engine has to be started again with it before any texture is made.
    setup.multisampleLevels = {{{gpu::Format::R8G8B8A8_Unorm, 4}, 1}};
    start(setup);
    const std::vector<uint8> bytes(3 * 2 * 4);
    const String unsupported = u"TextureData11::saveDDS() : 保存に対応していないフォーマットです。";
    const RenderTexture multisampled({3, 2}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{4, 0});
    ASSERT_FALSE(multisampled.isEmpty());
    struct Case
    {
        const char* kind;
        std::function<Texture()> texture;
        // Runs after the texture exists and just before the save. Injected earlier, the failure
        // would hit the making of the texture instead.
        std::function<void()> inject;
        std::vector<String> lines;
    };
    const auto plain = [&] { return Texture(target(3, 2, TextureFormat::R8G8B8A8_Unorm, bytes)); };
    // The first four are refused for what the texture is. The last two are plain textures that
    // could be saved, with a device failure at the staging copy or at its mapping.
    const Case cases[] = {
        {"B8G8R8A8",
         [&] { return Texture(target(3, 2, static_cast<TextureFormat>(87), bytes)); },
         [] {},
         {unsupported}},
        {"A8 page", [] { return Texture(DynamicTexture(4, 4, TextureFormat::A8_Unorm)); }, [] {}, {unsupported}},
        {"depth buffer",
         [] {
             return Texture(DepthStencilTexture({3, 2}, TextureFormat::D24_Unorm_S8_Uint, D3D11MultiSample{1, 0}));
         },
         [] {},
         {unsupported}},
        {"multisampled",
         [&] { return Texture(multisampled); },
         [] {},
         {u"TextureData11::saveDDS() : マルチサンプルのテクスチャは保存できません。"}},
        {"no staging texture",
         plain,
         [&] { recorder().fail(gpu::Call::CreateTexture2D); },
         {u"TextureData11::saveDDS() : device->CreateTexture2D() failed."}},
        {"no mapping",
         plain,
         [&] { recorder().fail(gpu::Call::Map); },
         {u"TextureData11::saveDDS() : context->Map) failed."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Kept: a refused save does not touch the old file.
        test::WriteFileBytes(saved(), "old");
        const Texture texture = c.texture();
        ASSERT_FALSE(texture.isEmpty());
        // Making the texture may have logged, and just the lines of the save are compared.
        engine->test.log.clear();
        c.inject();
        EXPECT_FALSE(textures().saveDDS(texture.id(), u"saved.dds"));
        EXPECT_THAT(failLines(), ElementsAreArray(c.lines));
        EXPECT_EQ(savedBytes(), "old");
    }
    const Texture kept = plain();
    // Kept apart from the handle, because it is used again once the resources behind it have been
    // released.
    const uint32 id = kept.id();
    EXPECT_FALSE(textures().saveDDS(id, u""));
    // Embedded paths are read-only; a file cannot be made under a file.
    EXPECT_FALSE(textures().saveDDS(id, u"/64000"));
    // An ordinary file by this name makes the path below it impossible to create.
    test::WriteFileBytes(std::filesystem::current_path() / "plain", "x");
    EXPECT_FALSE(textures().saveDDS(id, u"plain/saved.dds"));
    // The id is still held by the texture, but there are no texels left behind it to save.
    textures().releaseResources(id);
    EXPECT_FALSE(textures().saveDDS(id, u"saved.dds"));
    // The text from the last round of the loop is still there, so none of the refused saves since
    // then has opened the file for writing.
    EXPECT_EQ(savedBytes(), "old");
}

} // namespace
} // namespace sorv
