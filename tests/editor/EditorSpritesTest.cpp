// The embedded note sheet (2000) and transport icons (2001): their sizes,
// each mark opaque inside its region with a clear border pixel around it,
// nothing outside the regions, and a colour of its own per mark.
#include "app/chart/NoteType.hpp"
#include "app/editor/NoteDrawing.hpp"
#include "engine/image/Image.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using sorv::Color;
using sorv::Image;
using sorv::Rect;

namespace {

bool InRect(const Rect& r, sorv::uint32 x, sorv::uint32 y)
{
    return int(x) >= r.x && int(x) < r.x + r.w && int(y) >= r.y && int(y) < r.y + r.h;
}

void ExpectClearBorder(const Image& image, const Rect& r)
{
    for (int x = r.x; x < r.x + r.w; ++x)
    {
        EXPECT_EQ(image[sorv::uint32(r.y)][x].a, 0) << x;
        EXPECT_EQ(image[sorv::uint32(r.y + r.h - 1)][x].a, 0) << x;
    }
    for (int y = r.y; y < r.y + r.h; ++y)
    {
        EXPECT_EQ(image[sorv::uint32(y)][r.x].a, 0) << y;
        EXPECT_EQ(image[sorv::uint32(y)][r.x + r.w - 1].a, 0) << y;
    }
}

TEST(EditorSpritesTest, TheNoteSheetHoldsFiveOpaqueMarksInTheirRegions)
{
    const Image sheet(u"/2000");
    ASSERT_EQ(sheet.width(), 256u);
    ASSERT_EQ(sheet.height(), 128u);
    std::vector<Rect> regions;
    std::set<std::tuple<int, int, int>> colours;
    for (sorv::int32 type = sorv::NoteType::FlickLeft; type <= sorv::NoteType::Slide; ++type)
    {
        SCOPED_TRACE(type);
        const Rect r = *fumenta::NoteSpriteRegion(type);
        regions.push_back(r);
        ExpectClearBorder(sheet, r);
        // The light centre under the digit, and the mark's own colour a
        // little off it.
        const Color centre = sheet[sorv::uint32(r.y + r.h / 2)][r.x + r.w / 2];
        EXPECT_EQ(centre.a, 255);
        EXPECT_GT(centre.r + centre.g + centre.b, 3 * 230);
        const Color body = sheet[sorv::uint32(r.y + r.h / 2)][r.x + r.w / 2 + 14];
        EXPECT_EQ(body.a, 255);
        colours.insert({body.r, body.g, body.b});
    }
    EXPECT_EQ(colours.size(), 5u);
    for (sorv::uint32 y = 0; y < sheet.height(); ++y)
    {
        for (sorv::uint32 x = 0; x < sheet.width(); ++x)
        {
            const bool inside =
                std::any_of(regions.begin(), regions.end(), [&](const Rect& r) { return InRect(r, x, y); });
            if (!inside)
            {
                ASSERT_EQ(sheet[y][x].a, 0) << x << ", " << y;
            }
        }
    }
}

TEST(EditorSpritesTest, FlickArrowsPointTheirWay)
{
    const Image sheet(u"/2000");
    ASSERT_FALSE(sheet.isEmpty());
    // An arrow is widest at the base of its head, which lies on the side
    // it points to.
    const auto widestColumn = [&](int left)
    {
        int widest = 0;
        int best = -1;
        for (int x = 0; x < 60; ++x)
        {
            int opaque = 0;
            for (int y = 48; y < 96; ++y)
            {
                opaque += sheet[sorv::uint32(y)][left + x].a > 128;
            }
            if (opaque > best)
            {
                best = opaque;
                widest = x;
            }
        }
        return widest;
    };
    EXPECT_LT(widestColumn(0), 30);
    EXPECT_GT(widestColumn(60), 30);
}

TEST(EditorSpritesTest, TheIconsHoldPlayAndPause)
{
    const Image icons(u"/2001");
    ASSERT_EQ(icons.width(), 64u);
    ASSERT_EQ(icons.height(), 32u);
    ExpectClearBorder(icons, {0, 0, 32, 32});
    ExpectClearBorder(icons, {32, 0, 32, 32});
    EXPECT_EQ(icons[16][14].a, 255);
    // The pause bars and the gap between them.
    EXPECT_EQ(icons[16][32 + 10].a, 255);
    EXPECT_EQ(icons[16][32 + 21].a, 255);
    EXPECT_EQ(icons[16][32 + 16].a, 0);
}

} // namespace
