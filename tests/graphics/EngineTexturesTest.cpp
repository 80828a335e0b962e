// The engine archive (resource 64080) and the 2D renderer's textures in it.
#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileArchive.hpp"
#include "engine/image/Image.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace sorv;

namespace {

// Examines the circle and box-shadow images of the engine archive, both as entries that must exist
// and as pixels that must have the right shape. Images are read through one archive object, opened
// at the first call and kept until the process ends, and are decoded whole before their alpha is
// probed. The first test also reads the raw header through a reader of its own, because looking up
// known names shows that they are there but not that nothing else is.
const FileArchive& EngineArchive()
{
    static const FileArchive archive(u"/64080");
    return archive;
}

Image Load(const std::u16string& name)
{
    ArchivedFileReader reader = EngineArchive().load(name);
    return Image(reader);
}

std::u16string Name(const char* kind, uint32 side)
{
    // Name("circle", 64) gives engine_textures/circle64.png. The text is plain ASCII, so widening
    // it character by character below yields valid UTF-16.
    const std::string name = std::string("engine_textures/") + kind + std::to_string(side) + ".png";
    return std::u16string(name.begin(), name.end());
}

uint8 AlphaAt(const Image& image, uint32 x, uint32 y)
{
    // The row comes first in the image's indexing, so y goes before x.
    return image[y][x].a;
}

bool AllWhite(const Image& image)
{
    for (const Color& c : image)
    {
        if (c.r != 255 || c.g != 255 || c.b != 255)
        {
            return false;
        }
    }
    return true;
}

TEST(EngineTexturesTest, TheArchiveHoldsExactlyTheTwelveTextures)
{
    BinaryReader reader(u"/64080");
    ASSERT_TRUE(reader.isOpened());
    uint8 header[12] = {};
    ASSERT_EQ(reader.read(header, 12), 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header), 4), "SVAF");
    // The count is stored low byte first in bytes 8 to 11. Twelve is the six circles plus the six
    // box shadows loaded below.
    EXPECT_EQ(header[8] | header[9] << 8 | header[10] << 16 | header[11] << 24, 12) << "the file count";

    // Must exist before the first lookup, or lines logged by a missing name would go unnoticed.
    test::LogCapture log;
    for (const uint32 side : {128u, 64u, 32u, 16u, 8u, 4u})
    {
        const Image image = Load(Name("circle", side));
        EXPECT_EQ(image.width(), side);
        EXPECT_EQ(image.height(), side);
    }
    for (const uint32 side : {256u, 128u, 64u, 32u, 16u, 8u})
    {
        const Image image = Load(Name("box-shadow", side));
        EXPECT_EQ(image.width(), side);
        EXPECT_EQ(image.height(), side);
    }
    EXPECT_TRUE(log.lines().empty()) << "every name is found";
}

TEST(EngineTexturesTest, CirclesAreWhiteDiscsOpaqueInTheMiddleAndTransparentInTheCorners)
{
    for (const uint32 side : {128u, 64u, 32u, 16u, 8u, 4u})
    {
        const Image disc = Load(Name("circle", side));
        ASSERT_EQ(disc.width(), side);
        const uint32 mid = side / 2;
        EXPECT_TRUE(AllWhite(disc)) << side;
        EXPECT_EQ(AlphaAt(disc, mid, mid), 255) << side;
        // An even side has no single centre pixel: with side 8 the centre lies between pixels 3
        // and 4, so both are checked.
        EXPECT_EQ(AlphaAt(disc, mid - 1, mid - 1), 255) << side;
        EXPECT_EQ(AlphaAt(disc, mid, 0), AlphaAt(disc, 0, mid)) << side << ": round, not stretched";
        EXPECT_GT(AlphaAt(disc, mid, 0), 127) << side << ": the disc reaches the edge";
        EXPECT_LT(AlphaAt(disc, 0, 0), AlphaAt(disc, mid, 0)) << side;
        // At side 4 the disc of radius 2 still reaches into the corner pixel, whose inner corner
        // is about 1.41 from the centre. At side 8 that distance is about 4.24 against a radius of
        // 4, so the corner must be fully clear.
        if (side >= 8)
        {
            EXPECT_EQ(AlphaAt(disc, 0, 0), 0) << side;
            EXPECT_EQ(AlphaAt(disc, side - 1, side - 1), 0) << side;
        }
    }
    // The edge is antialiased: some pixels lie between clear and opaque.
    const Image large = Load(Name("circle", 128));
    int partial = 0;
    for (const Color& c : large)
    {
        // The comparison adds 1 for a partly transparent pixel and 0 otherwise.
        partial += c.a > 0 && c.a < 255;
    }
    EXPECT_GT(partial, 100);
}

TEST(EngineTexturesTest, BoxShadowsRiseFromClearBordersToAnOpaqueMiddle)
{
    for (const uint32 side : {256u, 128u, 64u, 32u, 16u, 8u})
    {
        const Image shadow = Load(Name("box-shadow", side));
        ASSERT_EQ(shadow.width(), side);
        const uint32 mid = side / 2;
        const uint32 last = side - 1;
        EXPECT_TRUE(AllWhite(shadow)) << side;
        EXPECT_EQ(AlphaAt(shadow, mid, mid), 255) << side;
        EXPECT_EQ(AlphaAt(shadow, mid - 1, mid - 1), 255) << side;
        // Samples both ends and the middle of each of the four borders.
        for (const uint32 i : {0u, mid, last})
        {
            EXPECT_EQ(AlphaAt(shadow, i, 0), 0) << side;
            EXPECT_EQ(AlphaAt(shadow, i, last), 0) << side;
            EXPECT_EQ(AlphaAt(shadow, 0, i), 0) << side;
            EXPECT_EQ(AlphaAt(shadow, last, i), 0) << side;
        }
        // Rising all the way from the border to the middle along the middle row.
        for (uint32 x = 1; x <= mid; ++x)
        {
            // Equal neighbours are allowed, since the alpha may level off, as it does at 255 by
            // the middle. Starting at 1 keeps the unsigned x - 1 from wrapping.
            EXPECT_GE(AlphaAt(shadow, x, mid), AlphaAt(shadow, x - 1, mid)) << side << " at " << x;
        }
        EXPECT_EQ(AlphaAt(shadow, mid - 1, mid), 255) << side;
    }
}

} // namespace
