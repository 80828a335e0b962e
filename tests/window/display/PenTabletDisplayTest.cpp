// The pen tablet on the X server's input extension. The virtual display has
// no pen (its devices move by "Rel X/Y" only), so the start says so once;
// synthetic motion of its pointer is no pen's; another program's adding and
// removing a master device each retries the start once; a library that is
// not there is named by the line that says the tablet is not available.
#include "engine/window/PenTablet.hpp"
#include "platform/devices/PenTabletRuntime.hpp"
#include "platform/window/testing/InputHierarchyClient.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::window::testing::InputHierarchyClient;

namespace {

const String NoContext = u"ペンタブの筆圧・傾き機能は利用できません。";

std::vector<String> Texts(const test::LogCapture& log)
{
    std::vector<String> texts;
    for (const test::LoggedLine& line : log.lines())
    {
        texts.push_back(line.text);
    }
    return texts;
}

TEST(PenTabletDisplayTest, WithoutAPenEachHierarchyChangeRetriesOnce)
{
    test::LogCapture log;
    PenTablet tablet(platform::devices::CreatePenTabletRuntime());
    tablet.init(nullptr);
    ASSERT_EQ(Texts(log), std::vector<String>{NoContext}) << "no X display? The display tests run under xvfb-run";
    ASSERT_TRUE(tablet.state().loaded);

    InputHierarchyClient other;
    ASSERT_TRUE(other.connected());
    other.moveBy(5, 3);
    tablet.update(nullptr, false);
    EXPECT_FALSE(tablet.state().opened);
    EXPECT_EQ(tablet.state().pressure, 0.0);

    const auto update = [&] { tablet.update(nullptr, false); };
    ASSERT_TRUE(other.addMaster("sorv pen test"));
    ASSERT_TRUE(test::Until([&] { return log.lines().size() >= 2; }, update));
    ASSERT_TRUE(other.removeMaster("sorv pen test"));
    ASSERT_TRUE(test::Until([&] { return log.lines().size() >= 3; }, update));
    // Nothing changes any more: no further start.
    other.moveBy(-5, -3);
    update();
    EXPECT_EQ(Texts(log), (std::vector<String>{NoContext, NoContext, NoContext}));
    EXPECT_FALSE(tablet.state().opened);
}

TEST(PenTabletDisplayTest, AMissingLibraryIsNamed)
{
    test::LogCapture log;
    PenTablet tablet(platform::devices::CreatePenTabletRuntime("libsorv-no-such-xi.so.6"));
    tablet.init(nullptr);
    tablet.update(nullptr, true);
    EXPECT_EQ(Texts(log), std::vector<String>{u"libsorv-no-such-xi.so.6 が無いので、ペンタブは利用できません。"});
    EXPECT_FALSE(tablet.state().loaded);
}

} // namespace
