// Making and releasing fonts on the fake face: the checks of a creation,
// what each variant asks of the face, and the handles' counts.
#include "FontEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

// Checks what the font component asks of its face, logs and counts as fonts are made, copied,
// drawn and released. The fixture starts graphics before fonts, then forgets what start-up logged
// and requested, so a test sees just its own effects. Font handles act on the component, while the
// fake face, the log and the profiler's counters show the result. The two start tests use a bare
// TestEngine instead, because they need to refuse a face before the start or run whole frames.
class FontCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.graphicsStarted);
        ASSERT_TRUE(engine.startFonts());
        // Starting the fonts already makes the null font on this face, so its request would
        // otherwise be counted with a test's own.
        engine.test.log.clear();
        engine.face().requests.clear();
    }

    // Keeps the logged order, so comparing with a whole list also catches extra or missing
    // failures.
    std::vector<String> failLines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : engine.test.log.lines())
        {
            if (line.level == LogLevel::Fail)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

    test::FontEngine engine;
};

TEST_F(FontCreationTest, CreationChecksFamilyAndSize)
{
    const String made = u"CFont: Font の作成に失敗しました。";
    // Both sides of each limit: 31 characters pass and 32 fail, sizes 1 and 128 pass, 0 and 129
    // fail. An empty name logs its own line alone, without the general one.
    const struct
    {
        String family;
        int32 size;
        bool succeeds;
        std::vector<String> lines;
    } cases[] = {
        {String(31, u'a'), 24, true, {}},
        {String(32, u'a'), 24, false, {u"フォントの名前が長すぎるため、Font の作成に失敗しました。", made}},
        {u"Face", 1, true, {}},
        {u"Face", 128, true, {}},
        {u"Face", 0, false, {u"Font のサイズは 1 以上 128 以下にしてください。", made}},
        {u"Face", 129, false, {u"Font のサイズは 1 以上 128 以下にしてください。", made}},
        {u"", 24, false, {u"CFont: 空のフォント名です。"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.family) + " " + std::to_string(c.size));
        engine.test.log.clear();
        const int before = engine.test.profiler->assetCreations;
        const Font font(c.size, c.family);
        EXPECT_EQ(font.isEmpty(), !c.succeeds);
        EXPECT_EQ(failLines(), c.lines);
        // A refused creation counts as one too.
        EXPECT_EQ(engine.test.profiler->assetCreations - before, 1);
        if (c.succeeds)
        {
            EXPECT_EQ(font.height(), 2 * c.size);
        }
    }
}

TEST_F(FontCreationTest, TheFaceIsRefusedThenTheFontIsTheNullFont)
{
    engine.face().refusedFamilies.insert("Gone");
    const Font font(20, u"Gone");
    EXPECT_TRUE(font.isEmpty());
    EXPECT_EQ(failLines(), std::vector<String>{u"CFont: Font の作成に失敗しました。"});
    EXPECT_EQ(engine.fonts().familyName(font.id()), u"Meiryo");
    // The null font's height, not the 40 that size 20 would give.
    EXPECT_EQ(font.height(), 48);
}

TEST_F(FontCreationTest, EachVariantAsksTheFaceForItsStyle)
{
    // Variants up to 7 combine as bits: 1 bold, 2 italic, 4 aliased, so 3 is bold italic. 8 and 9
    // do not follow this: 8 asks for a cell of 80, eight times the size instead of twice, and 9 is
    // as plain as 0.
    const struct
    {
        int32 variant;
        int32 cellHeight;
        bool bold, italic, aliased;
    } cases[] = {
        {0, 20, false, false, false}, {1, 20, true, false, false},  {2, 20, false, true, false},
        {3, 20, true, true, false},   {4, 20, false, false, true},  {7, 20, true, true, true},
        {8, 80, false, false, false}, {9, 20, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variant);
        // Emptied for each case, so that requests[0] belongs to this font.
        engine.face().requests.clear();
        const Font font(10, u"Face", FontVariant(c.variant));
        ASSERT_EQ(engine.face().requests.size(), 1u);
        const auto& asked = engine.face().requests[0];
        EXPECT_EQ(asked.family, "Face");
        EXPECT_EQ(asked.cellHeight, c.cellHeight);
        EXPECT_EQ(asked.bold, c.bold);
        EXPECT_EQ(asked.italic, c.italic);
        EXPECT_EQ(asked.aliased, c.aliased);
        EXPECT_EQ(engine.fonts().variant(font.id()), c.variant);
        EXPECT_EQ(font.height(), c.cellHeight);
    }
}

TEST_F(FontCreationTest, TheLastCopyReleasesTheIdOnce)
{
    const int releases = engine.test.profiler->assetReleases;
    Font first(12, u"Face");
    Font second = first;
    first.release();
    EXPECT_EQ(engine.fonts().familyName(second.id()), u"Face");
    EXPECT_EQ(engine.test.profiler->assetReleases, releases);
    // Kept because the handle is about to give its id up.
    const uint32 id = second.id();
    second.release();
    EXPECT_EQ(engine.test.profiler->assetReleases, releases + 1);
    EXPECT_EQ(engine.fonts().familyName(id), u"Meiryo"); // gone: looked up as the null font

    const int creations = engine.test.profiler->assetCreations;
    // Making and releasing a null font moves neither counter.
    Font null;
    null.release();
    EXPECT_EQ(engine.test.profiler->assetReleases, releases + 1);
    EXPECT_EQ(engine.test.profiler->assetCreations, creations);
}

TEST_F(FontCreationTest, TheOutlineIsTakenOnlyBeforeTheFirstGlyph)
{
    const Font font(10, u"Face", FontVariant::Outlined);
    FontOutline outline;
    outline.outline = Color(1, 2, 3, 4);
    outline.thickness = -2.0;
    engine.fonts().setOutline(font.id(), outline);
    EXPECT_EQ(engine.fonts().getOutline(font.id()).outline, Color(1, 2, 3, 4));
    // Drawing makes the first glyph, which fixes the outline: the later thickness of 3 is ignored
    // and -2 stays.
    font.draw(u"A", {0, 0});
    FontOutline later;
    later.thickness = 3.0;
    engine.fonts().setOutline(font.id(), later);
    EXPECT_EQ(engine.fonts().getOutline(font.id()).thickness, -2.0);
}

TEST(FontStartTest, ANullFontThatCannotBeMadeFailsTheStart)
{
    test::TestEngine engine;
    // Must come before start(), which makes the null font.
    engine.fontFace->refusedFamilies.insert("Meiryo");
    EXPECT_FALSE(engine.start());
    EXPECT_TRUE(engine.log.contains(LogLevel::Fail, u"CFont: Null Font の作成に失敗しました。"));
}

TEST(FontStartTest, AFontMadeAndReleasedEveryFrameTripsTheChurnGuardTheNullFontNever)
{
    for (const bool named : {true, false})
    {
        // A new engine for each case, so no churn carries over.
        test::TestEngine engine;
        ASSERT_TRUE(engine.start());
        int framesRun = 0;
        for (int frame = 0; frame < 35; ++frame)
        {
            Font font = named ? Font(12, u"Face") : Font();
            font.release();
            if (!System::Update())
            {
                break;
            }
            ++framesRun;
        }
        // The named font gets through 29 updates and the 30th returns false, while the null font
        // runs all 35.
        EXPECT_EQ(framesRun, named ? 29 : 35) << named;
    }
}

} // namespace
