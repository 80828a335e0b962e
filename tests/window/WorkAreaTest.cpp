// The monitor's work area from the one the window manager publishes for
// the whole screen of several monitors.
#include "platform/window/WorkArea.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pw = sorv::platform::window;

namespace {

// The list holds x, y, width and height for one desktop after another, so desktop 1 starts at
// index 4. The result is empty unless all four values are there, the area has a size and the
// values fit in 32 bits.
TEST(WorkAreaTest, TheCurrentDesktopsFourValuesOrNone)
{
    struct Case
    {
        const char* what;
        // Kept as long, because the row with 0x100000000 needs a value wider than 32 bits to reach
        // the check.
        std::vector<long> values;
        std::size_t desktop;
        std::optional<pw::ClientArea> area;
    };
    const Case cases[] = {
        {"one desktop", {0, 0, 2560, 994}, 0, pw::ClientArea{0, 0, 2560, 994}},
        {"the second of two", {0, 0, 2560, 994, 0, 30, 2560, 994}, 1, pw::ClientArea{0, 30, 2560, 994}},
        {"a desktop past the list", {0, 0, 2560, 994}, 1, std::nullopt},
        {"values short of four", {0, 0, 2560}, 0, std::nullopt},
        {"no values", {}, 0, std::nullopt},
        {"an empty area", {0, 0, 0, 994}, 0, std::nullopt},
        {"a width beyond 32 bits", {0, 0, 0x100000000L, 994}, 0, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pw::DesktopWorkArea(c.values, c.desktop), c.area) << c.what;
    }
}

// The result is the overlap of the two rectangles. Seen from the left monitor, an area starting at
// 48 keeps 1280 - 48 = 1232 of its width. The right monitor begins beyond that panel and keeps its
// full size. If nothing is published, or the two only touch at x = 1280, the monitor's whole area
// is the answer.
TEST(WorkAreaTest, TheDesktopsWorkAreaIsCutToTheMonitor)
{
    struct Case
    {
        const char* what;
        pw::ClientArea monitor;
        std::optional<pw::ClientArea> desktop;
        pw::ClientArea area;
    };
    const pw::ClientArea left{0, 0, 1280, 1024};
    const pw::ClientArea right{1280, 0, 1280, 1024};
    const Case cases[] = {
        {"a panel along the bottom of both", left, pw::ClientArea{0, 0, 2560, 994}, {0, 0, 1280, 994}},
        {"the same panel on the right one", right, pw::ClientArea{0, 0, 2560, 994}, {1280, 0, 1280, 994}},
        {"a panel on the left of the left one", right, pw::ClientArea{48, 0, 2512, 1024}, right},
        {"the same panel seen from the left one", left, pw::ClientArea{48, 0, 2512, 1024}, {48, 0, 1232, 1024}},
        {"none published", right, std::nullopt, right},
        {"one that misses the monitor", right, pw::ClientArea{0, 0, 1280, 1024}, right},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pw::WorkAreaOn(c.monitor, c.desktop), c.area) << c.what;
    }
}

} // namespace
