// Font assets on the fake face: fetching by class, and a font that cannot
// be made.
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/assets/TextureAssetData.hpp"
#include "tests/assets/AssetEngine.hpp"
#include "tests/assets/ProbeAsset.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace sorv;

namespace {

// Checks what a fetch by name gives: the shared font, the null font when the name is not in the
// font group or belongs to another class, or a new attempt when the font could not be made. The
// tests register font data with the engine's real registry, fetch it through FontAsset and read
// the outcome from the font, the captured log and the counters. The last test replaces the
// built-in preload and update steps with its own.
class FontAssetTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests need not check again
    // that the engine started.
    void SetUp() override
    {
        ASSERT_TRUE(engine.started);
        ASSERT_TRUE(FontAsset::Register(u"editor", FontAssetData(16, u"Face")));
    }
    int linesWith(StringView text) const
    {
        const auto lines = engine.test.log.lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text.includes(text); }));
    }

    // Declared first: the engine's registry destroys the probes it holds.
    test::ProbeCounts counts;
    test::AssetEngine engine;
};

} // namespace

TEST_F(FontAssetTest, FetchesShareTheOneFont)
{
    const FontAsset first(u"editor");
    const FontAsset second(u"editor");
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first.id(), second.id());
    EXPECT_EQ(first.height(), 32);
}

TEST_F(FontAssetTest, ANameOfAnotherGroupOrAnotherClassGivesTheNullFont)
{
    std::unique_ptr<IAsset> sound = test::MakeProbe(counts);
    ASSERT_TRUE(engine.registry().registerAsset(u"Sound", u"tap", sound, false));
    engine.writeImage("a.png", 4);
    std::unique_ptr<IAsset> texture = std::make_unique<TextureAssetData>(engine.path("a.png"), 0);
    ASSERT_TRUE(engine.registry().registerAsset(u"Font", u"notes", texture, false));

    EXPECT_TRUE(FontAsset(u"tap").isEmpty());
    // The second fetch fails the same way but writes no second line.
    EXPECT_TRUE(FontAsset(u"tap").isEmpty());
    EXPECT_EQ(linesWith(u"登録されていない Font アセット \"tap\" を取得しようとしました。"), 1);
    EXPECT_TRUE(FontAsset(u"notes").isEmpty()); // loads, but is no font
    EXPECT_EQ(counts.preloads, 0);
}

TEST_F(FontAssetTest, AFontThatCannotBeMadeIsTriedAgainOnEveryFetch)
{
    ASSERT_TRUE(FontAsset::Register(u"broken", FontAssetData(16, u"", FontVariant::Plain, {}, 0)));
    const int creations = engine.assetCreations();
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(FontAsset(u"broken").isEmpty());
    }
    EXPECT_EQ(engine.assetCreations() - creations, 3);
    EXPECT_EQ(linesWith(u"空のフォント名です"), 3);
}

TEST_F(FontAssetTest, HooksReplaceTheBuiltInStepsAndUpdateRunsOnlyWithReloadOnChange)
{
    int updates = 0;
    const FontAssetData::Hook update = [&](FontAssetData&)
    {
        ++updates;
        return true;
    };
    // Makes a font of 16 from a size of 8. The height of 32 checked below is that of a font of 16,
    // as in the first test, so it shows that this hook ran.
    const FontAssetData::Hook preload = [](FontAssetData& data)
    {
        data.font = Font(data.size * 2, data.family);
        return true;
    };
    ASSERT_TRUE(FontAsset::Register(u"plain", FontAssetData(8, u"Face", FontVariant::Plain, {}, 0, preload, update)));
    ASSERT_TRUE(FontAsset::Register(
        u"watched", FontAssetData(8, u"Face", FontVariant::Plain, {}, AssetFlags::ReloadOnChange, preload, update)));
    EXPECT_EQ(FontAsset(u"plain").height(), 32);
    engine.frame();
    // Both assets share the update hook, so 1 means that only the watched one ran it, and that
    // without having been fetched.
    EXPECT_EQ(updates, 1);
}
