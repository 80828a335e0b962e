// Texture assets on real file watches in a folder of the test's own, and
// textures on the recording device.
#include "engine/assets/TextureAsset.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "tests/assets/AssetEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace sorv;

namespace {

// GoogleTest builds a new fixture for each test, so no registration, texture or log line passes
// from one test to another. A test that loops over cases shares one engine among them and has to
// clean up itself.
class TextureAssetTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, so no test works on an engine that did not start.
    void SetUp() override { ASSERT_TRUE(engine.started); }

    test::AssetEngine engine;
};

} // namespace

// Runs each change with and without the flag. Without it the frame must create nothing and the
// width must stay 4, whatever happened to the file.
TEST_F(TextureAssetTest, AModifiedFileReloadsOnceInTheFrameOnlyWithReloadOnChange)
{
    const struct
    {
        const char* name;
        std::function<void(test::AssetEngine&)> change;
        int reloadsWithFlag;
        int widthAfter; // with the flag
    } cases[] = {
        {"one write", [](auto& e) { e.writeImage("a.png", 8); }, 1, 8},
        {"two writes before a frame",
         [](auto& e)
         {
             // The widths differ so that the single reload also shows which write it saw: 8 is the
             // last one, while 6 would mean a stale read.
             e.writeImage("a.png", 6);
             e.writeImage("a.png", 8);
         },
         1, 8},
        {"delete", [](auto& e) { fs::remove(e.folder / "a.png"); }, 0, 4},
        {"rename over the file",
         [](auto& e)
         {
             // The image is written under another name first, so the registered path gets a
             // different file in one step instead of a write in place.
             e.writeImage("new.png", 8);
             fs::rename(e.folder / "new.png", e.folder / "a.png");
         },
         1, 8},
    };
    for (const uint32 flags : {0u, AssetFlags::ReloadOnChange})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (flags ? " with ReloadOnChange" : " without flags"));
            engine.writeImage("a.png", 4);
            ASSERT_TRUE(TextureAsset::Register(u"a", engine.path("a.png"), 0, {}, flags));
            // Nothing is preloaded here, so this fetch is what loads the 4 pixel wide image. It
            // has to come before the change, or the new file would be loaded at once and no reload
            // could be seen.
            const TextureAsset before(u"a");
            ASSERT_EQ(before.width(), 4);
            engine.frame();

            c.change(engine);
            // Counted after the change but before the frame, so the difference holds just what the
            // frame creates. A reload made already during the write would give 0 and fail the
            // cases that expect 1.
            const int creations = engine.assetCreations();
            engine.frame();
            EXPECT_EQ(engine.assetCreations() - creations, flags ? c.reloadsWithFlag : 0);
            const TextureAsset after(u"a");
            EXPECT_FALSE(after.isEmpty()); // a deleted file leaves it loaded
            EXPECT_EQ(after.width(), flags ? c.widthAfter : 4);
            // The handle taken before keeps its texture.
            EXPECT_EQ(before.width(), 4);
            // The id changes exactly when a reload happened: after "delete" the width is still 4
            // and the id the same, after "one write" the width is 8 and the id new.
            EXPECT_EQ(after.id() == before.id(), after.width() == 4);

            // The change is taken: the next frame reloads nothing.
            const int settled = engine.assetCreations();
            engine.frame();
            EXPECT_EQ(engine.assetCreations(), settled);
            // The next case registers the same name, which would be refused while this one stands.
            TextureAsset::Unregister(u"a");
        }
    }
}

// The asset is registered by the link's path, so a change must be noticed both in the file the
// link leads to and in the link itself.
TEST_F(TextureAssetTest, ALinkedFileReloadsWhenTheLinkOrItsTargetChanges)
{
    const struct
    {
        const char* name;
        std::function<void(test::AssetEngine&)> change;
    } cases[] = {
        {"target written", [](auto& e) { e.writeImage("real/a.png", 8); }},
        {"link pointed at another file",
         [](auto& e)
         {
             e.writeImage("real/b.png", 8);
             fs::create_symlink(e.folder / "real" / "b.png", e.folder / "new-link.png");
             // Renaming replaces the link itself, not the file it points at, and leaves no moment
             // without a link.png. As real/a.png stays 4 wide in this case, a width of 8 can come
             // from b.png alone.
             fs::rename(e.folder / "new-link.png", e.folder / "link.png");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case leaves this file 8 wide, so it is set back to 4 before the link is made
        // again.
        engine.writeImage("real/a.png", 4);
        // Creating a symlink fails if the name exists, so the link of the previous case goes
        // first. In the first case there is none, and remove then just returns false.
        fs::remove(engine.folder / "link.png");
        fs::create_symlink(engine.folder / "real" / "a.png", engine.folder / "link.png");
        ASSERT_TRUE(TextureAsset::Register(u"a", engine.path("link.png"), 0, {}, AssetFlags::ReloadOnChange));
        ASSERT_EQ(TextureAsset(u"a").width(), 4);
        engine.frame();

        c.change(engine);
        engine.frame();
        EXPECT_EQ(TextureAsset(u"a").width(), 8);
        TextureAsset::Unregister(u"a");
    }
}

TEST_F(TextureAssetTest, ReleaseThenFetchLoadsTheFileAsItIsNow)
{
    engine.writeImage("a.png", 4);
    ASSERT_TRUE(TextureAsset::Register(u"a", engine.path("a.png")));
    EXPECT_EQ(TextureAsset(u"a").width(), 4);
    engine.writeImage("a.png", 8);
    engine.frame(); // no reload without the flag
    EXPECT_EQ(TextureAsset(u"a").width(), 4);
    // Drops the loaded texture but keeps the registration, so the next fetch finds the name and
    // reads the file again, now 8 wide.
    EXPECT_TRUE(engine.registry().release(u"Texture", u"a"));
    EXPECT_EQ(TextureAsset(u"a").width(), 8);
}

TEST_F(TextureAssetTest, PreloadOnRegisterLoadsBeforeTheFirstFetch)
{
    for (const uint32 flags : {0u, AssetFlags::PreloadOnRegister})
    {
        SCOPED_TRACE(flags);
        // The loop does not unregister, so each flag value gets a name of its own.
        const String name = u"a" + Format(static_cast<int32>(flags));
        engine.writeImage("a.png", 4);
        ASSERT_TRUE(TextureAsset::Register(name, engine.path("a.png"), {}, flags));
        // With the file gone before the first fetch, a texture can come only from a load made
        // during registration. Without the flag the fetch finds no file and is empty.
        fs::remove(engine.folder / "a.png");
        EXPECT_EQ(TextureAsset(name).isEmpty(), flags == 0);
    }
}

TEST_F(TextureAssetTest, AMissingFileGivesTheNullTextureWithoutALineAndIsTriedAgain)
{
    // Register reports the failed preload, yet the name stays registered: the last fetch of this
    // test loads the file without a second registration.
    EXPECT_FALSE(TextureAsset::Register(u"a", engine.path("a.png"), {}, AssetFlags::PreloadOnRegister));
    // Clears whatever the failed preload logged, so that the check below sees the lines of the
    // fetch alone.
    engine.test.log.clear();
    EXPECT_TRUE(TextureAsset(u"a").isEmpty());
    EXPECT_TRUE(engine.test.log.lines().empty());
    engine.writeImage("a.png", 4);
    EXPECT_EQ(TextureAsset(u"a").width(), 4);
}

TEST_F(TextureAssetTest, ADuplicateNameIsRefusedAndTheFirstStays)
{
    engine.writeImage("a.png", 4);
    engine.writeImage("b.png", 8);
    ASSERT_TRUE(TextureAsset::Register(u"a", engine.path("a.png")));
    // b.png exists and could be preloaded, so the refusal is due to the name and not to a failed
    // load.
    EXPECT_FALSE(TextureAsset::Register(u"a", engine.path("b.png"), {}, AssetFlags::PreloadOnRegister));
    EXPECT_EQ(TextureAsset(u"a").width(), 4);
}
