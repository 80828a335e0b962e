// The font component on FreeType with the built-in typefaces, registered
// faces only (the machine's own fonts are not asked): the cell rule,
// substitution, coverage, installation of the built-in files and the
// registration messages.
#include "FontEngine.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/text/BuiltinFonts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

// Where the built-in files are installed (the scratch data folder of this run).
fs::path InstalledFonts()
{
    return fs::path(ToUTF8(EngineDataDirectory())) / "fonts";
}

class RealFacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<test::FontEngine>(true);
        ASSERT_TRUE(engine->graphicsStarted);
        ASSERT_TRUE(engine->startFonts());
        // Start-up messages are dropped, so the log checks see only what the test itself causes.
        engine->test.log.clear();
    }

    // A new engine whose font component starts now.
    void restart()
    {
        // The old engine is destroyed before the new one is built; a plain assignment would build
        // the second while the first is still alive.
        engine.reset();
        engine = std::make_unique<test::FontEngine>(true);
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_TRUE(engine->startFonts());
    }

    ISorvantFont& fonts() { return engine->fonts(); }

    // Every unit of the text drew a glyph with pixels.
    void expectCovered(const Font& font, const String& text)
    {
        // The list is emptied first, so that the count below belongs to this text alone.
        engine->drawn().clear();
        font.draw(text, {0, 0});
        // The size counts UTF-16 units, so the text passed in must hold no spaces, which queue no
        // glyph, and no surrogate pairs.
        EXPECT_EQ(engine->drawn().size(), text.size());
    }

    std::unique_ptr<test::FontEngine> engine;
};

TEST_F(RealFacesTest, TheCellIsTwiceTheSizeForEverySize)
{
    for (const char16_t* family : {u"UmePlus P Gothic", u"M+ 1p medium"})
    {
        for (int32 size = 1; size <= 128; ++size)
        {
            const Font font(size, family);
            // ASSERT stops at the first wrong size instead of reporting up to 128 of them for each
            // family.
            ASSERT_EQ(font.height(), 2 * size) << ToUTF8(family) << " " << size;
        }
    }
    const Font outlined(24, u"UmePlus P Gothic", FontVariant::Outlined);
    // An outlined font's height is at the four-times scale: 24 * 2 * 4 = 192.
    EXPECT_EQ(outlined.height(), 192);
}

TEST_F(RealFacesTest, AnyFamilyGetsAFaceForJapaneseText)
{
    for (const char16_t* family : {u"Meiryo", u"メイリオ", u"No Such Family", u"UmePlus P Gothic"})
    {
        SCOPED_TRACE(ToUTF8(family));
        // Cleared for each family, or a message from the one before would satisfy the check.
        engine->test.log.clear();
        const Font font(16, family);
        ASSERT_FALSE(font.isEmpty());
        expectCovered(font, u"譜面が変更されています");
        const Font again(20, family);
        const bool substituted = String(family) != u"UmePlus P Gothic";
        // The message is expected for メイリオ and "No Such Family" only. "UmePlus P Gothic" is the
        // face itself, and "Meiryo" is expected to get its face without the message.
        EXPECT_EQ(engine->test.log.contains(LogLevel::Info, u"\"UmePlus P Gothic\" を使います"),
                  substituted && String(family) != u"Meiryo");
    }
}

TEST_F(RealFacesTest, TheMPlusAliasesAreTheInstalledFaces)
{
    const String text = u"Edit the chart 1234";
    const Font alias(11, u"M+ 1p medium");
    const Font byName(11, u"M PLUS 1 Medium");
    const Font regular(11, u"M+ 1p");
    const Font other(11, u"UmePlus P Gothic");
    EXPECT_EQ(alias.region(text), byName.region(text));
    // A different face must measure differently, or the equality above would say nothing about
    // which face was used.
    EXPECT_NE(alias.region(text), other.region(text));
    EXPECT_FALSE(engine->test.log.contains(LogLevel::Info, u"を使います"));
    expectCovered(regular, u"Chart");
}

TEST_F(RealFacesTest, AliasedGlyphsCoverWhollyOrNotAtAll)
{
    const Font font(16, u"UmePlus P Gothic", FontVariant::Aliased);
    font.draw(u"譜面Ag", {0, 0});
    const TextureSlice slice = fonts().glyphSlice(font.id(), u'譜');
    const std::span<uint8> texels = engine->texels(slice.texture);
    // This looks at each byte of the whole texture, not just the glyph's own part, so a single
    // smoothed edge pixel in any of the four glyphs fails it.
    EXPECT_TRUE(std::all_of(texels.begin(), texels.end(), [](uint8 v) { return v == 0 || v == 255; }));
    // An empty texture would pass the check above; this one asks for real ink.
    EXPECT_GT(std::count(texels.begin(), texels.end(), uint8(255)), 50);
}

TEST_F(RealFacesTest, ALetterRisingAboveTheAscentStillDraws)
{
    const Font font(16, u"UmePlus P Gothic");
    const RectF drawn = font.draw(u"ÅÅx", {0, 0});
    ASSERT_EQ(engine->drawn().size(), 3u);
    // The line starts at y 0, so a negative top means that the letter reaches over it.
    EXPECT_LT(engine->drawn()[0].rect.top, 0.0f); // above the line's top
    EXPECT_GT(drawn.w, 0);
    const TextureSlice slice = fonts().glyphSlice(font.id(), u'Å');
    EXPECT_GT(slice.height, 28);
}

TEST_F(RealFacesTest, RegionBeforeCachingEqualsDrawsWidthAfter)
{
    for (const int32 variant : {0, 3, 4, 8})
    {
        const Font font(13, u"UmePlus P Gothic", FontVariant(variant));
        for (const String text : {u"Aj 譜面 W", u"\tfi(x)\n:-1", u"ÅĲ"})
        {
            // Measured before the draw, while the text's glyphs are not yet cached. The three
            // texts share no letter, so this holds for each of them in turn.
            const Rect measured = font.region(text);
            // The fractional start of 0.5 must not change the width.
            EXPECT_EQ(font.draw(text, {0.5, 0}).w, measured.w) << variant << " " << ToUTF8(text);
        }
    }
}

TEST_F(RealFacesTest, TheBuiltinFilesAreInstalledOnceAndRepairedOnce)
{
    // A first start with an empty data folder.
    fs::remove_all(InstalledFonts());
    restart();
    for (const char16_t* name : {u"umeplus-p-gothic", u"mplus-1p-regular", u"mplus-1p-medium"})
    {
        EXPECT_TRUE(fs::is_regular_file(InstalledFonts() / (ToUTF8(name) + ".ttf"))) << ToUTF8(name);
    }
    // Exactly the three files, so nothing else is left behind by the installation.
    EXPECT_EQ(std::distance(fs::directory_iterator(InstalledFonts()), fs::directory_iterator()), 3);
    EXPECT_FALSE(engine->test.log.contains(LogLevel::Fail, u"フォント"));

    // A second start extracts nothing: a file cut short stays as it is
    // until FreeType refuses it, then is installed again.
    const fs::path regular = InstalledFonts() / "mplus-1p-regular.ttf";
    const auto size = fs::file_size(regular);
    // The file still exists under its name but is far too short to be a typeface.
    fs::resize_file(regular, 100);
    // Needs this typeface on the machine: copy_file throws if the source is missing, and the test
    // fails there.
    fs::copy_file("/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf", InstalledFonts() / "mplus-1p-bold.ttf",
                  fs::copy_options::overwrite_existing);
    // Taken before the restart, so that a rewrite of an intact file would show as a newer time.
    const auto medium = fs::last_write_time(InstalledFonts() / "mplus-1p-medium.ttf");
    restart();
    // The full size is back, so the cut file was installed again, while the intact medium file
    // below keeps its time.
    EXPECT_EQ(fs::file_size(regular), size);
    EXPECT_EQ(fs::last_write_time(InstalledFonts() / "mplus-1p-medium.ttf"), medium);
    // The hand-copied file answers to its entry's family.
    engine->test.log.clear();
    const Font bold(12, u"M+ 1p bold");
    const Font boldByName(12, u"M PLUS 1", FontVariant::Bold);
    EXPECT_FALSE(engine->test.log.contains(LogLevel::Info, u"を使います"));
    // The alias and the family name with the bold variant must lead to the same face, compared
    // here by the width of one text.
    EXPECT_EQ(bold.region(u"Bold text").w, boldByName.region(u"Bold text").w);
}

TEST_F(RealFacesTest, RegistrationMessages)
{
    const String installed = test::PathText(InstalledFonts() / "umeplus-p-gothic.ttf");
    const fs::path folder = test::NewScratchFolder();
    const String missing = test::PathText(folder / "missing.ttf");
    test::WriteFileBytes(folder / "junk.ttf", "not a font");
    const String junkFile = test::PathText(folder / "junk.ttf");
    engine->test.log.clear();

    // This file was already registered at start-up. Registering it again succeeds and only warns.
    EXPECT_TRUE(fonts().registerFontFile(installed));
    EXPECT_TRUE(engine->test.log.contains(LogLevel::Warning, u"はすでにシステムに登録されています。"));
    EXPECT_FALSE(fonts().registerFontFile(missing));
    EXPECT_FALSE(fonts().registerFontFile(junkFile));
    // Checked once after both calls, so it shows that the message came, not which of the two files
    // caused it.
    EXPECT_TRUE(engine->test.log.contains(LogLevel::Fail, u"\" が見つかりませんでした。"));

    // Never given a file, so registration has to refuse a reader that is not open, as well as one
    // whose bytes are no typeface.
    BinaryReader closed;
    EXPECT_FALSE(fonts().registerFontFromReader(closed));
    BinaryReader corrupt(junkFile);
    EXPECT_FALSE(fonts().registerFontFromReader(corrupt));
    EXPECT_TRUE(engine->test.log.contains(LogLevel::Fail, u"IReader からのフォントのシステム登録に失敗しました。"));

    BinaryReader bold(u"/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf");
    // Keeps a typeface missing from the machine apart from a refused registration.
    ASSERT_TRUE(bold.isOpened());
    EXPECT_TRUE(fonts().registerFontFromReader(bold));
}

} // namespace
