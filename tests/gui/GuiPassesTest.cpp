// The two passes over all GUIs, the handle's lifetime and a failed create.
#include "engine/gui/CGUI.hpp"
#include "tests/gui/FixedWidget.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using test::FixedWidget;

namespace {

// Runs GUIs through a started engine and checks which widgets are updated and drawn, and in what
// order. A FixedWidget counts its updates and can log its calls under a label, which makes both
// passes visible from outside. Releases are counted through the profiler and ownership through
// shared_ptr use counts. Two CGUI subclasses override makeData to return null, so that creation
// fails either at the start or after it.
class GuiPassesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    test::GuiEngine m_engine;
};

// Lower keys come first: 5, -1, 0, 0 gives GUI 1, then 2 and 3 in creation order, then 0. Every
// update comes before the first draw.
TEST_F(GuiPassesTest, OrderKeysDecideBothPassesAndEqualKeysKeepCreationOrderOverFrames)
{
    std::vector<std::string> calls;
    const int32 keys[] = {5, -1, 0, 0};
    std::vector<GUI> guis;
    for (std::size_t i = 0; i < std::size(keys); ++i)
    {
        GUIAppearance appearance;
        appearance.orderKey = keys[i];
        guis.emplace_back(appearance);
        guis.back().add(std::make_shared<FixedWidget>(Size{10, 10}, u"Fixed", &calls, std::to_string(i)));
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        calls.clear();
        ASSERT_TRUE(m_engine.frame());
        const std::vector<std::string> expected{"1.update", "2.update", "3.update", "0.update",
                                                "1.draw",   "2.draw",   "3.draw",   "0.draw"};
        EXPECT_EQ(calls, expected) << "frame " << frame;
    }
}

TEST_F(GuiPassesTest, TheLastHandleGoingWhileAWidgetIsHeldLeavesTheWidgetUsableAndOutOfBothPasses)
{
    auto widget = std::make_shared<FixedWidget>(Size{10, 10});
    GUI gui{GUIAppearance()};
    gui.add(widget);
    ASSERT_TRUE(m_engine.frame());
    ASSERT_EQ(widget->updates, 1);
    // A baseline, so that only the releases made below count.
    const int releases = m_engine.test.profiler->assetReleases;

    GUI copy = gui;
    gui.release();
    EXPECT_EQ(m_engine.test.profiler->assetReleases, releases) << "a copy still holds it";
    copy.release();
    EXPECT_EQ(m_engine.test.profiler->assetReleases, releases + 1);

    ASSERT_TRUE(m_engine.frame());
    EXPECT_EQ(widget->updates, 1) << "no longer updated";
    EXPECT_TRUE(m_engine.drawn().empty()) << "no longer drawn";
    widget->fixedSize = {20, 20};
    EXPECT_EQ(widget->size(), (Size{20, 20}));
}

TEST_F(GuiPassesTest, AHandleDroppedAfterShutdownDoesNothing)
{
    auto widget = std::make_shared<FixedWidget>(Size{10, 10});
    // Held by pointer so that the handle's destructor runs at a chosen point, after the engine is
    // destroyed.
    auto gui = std::make_unique<GUI>(GUIAppearance());
    gui->add(widget);
    m_engine.test.destroy();
    EXPECT_EQ(widget.use_count(), 1) << "the component let go of its GUIs when it went";
    // Reaching for the component now would be a use after free.
    gui.reset();
    EXPECT_EQ(widget.use_count(), 1);
}

// A component whose GUIs cannot be made after the null one.
class FailingGUI final : public CGUI
{
protected:
    // The post-increment lets the first call through to the real makeData, which serves the null
    // GUI during the start; every later call gives null.
    std::shared_ptr<GUIData> makeData() override { return m_made++ == 0 ? CGUI::makeData() : nullptr; }

private:
    int m_made = 0;
};

TEST(GuiCreateTest, AFailedCreateGivesTheEmptyHandleOnWhichEditsShowNothing)
{
    test::GuiEngine engine;
    engine.test.factories.set<ISorvantGUI>([] { return new FailingGUI(); });
    ASSERT_TRUE(engine.start());

    // This is the second makeData call, the one that returns null. The edits below must still be
    // callable, yet leave rect and title at their defaults.
    GUI gui{GUIAppearance()};
    EXPECT_TRUE(gui.isEmpty());
    EXPECT_TRUE(engine.test.log.contains(LogLevel::Fail, u"CGUI: GUI の作成に失敗しました。"));
    gui.add(std::make_shared<FixedWidget>(Size{10, 10}));
    gui.setPos(5, 5);
    gui.setTitle(u"t");
    gui.appearance().debugBoxes = true;
    EXPECT_EQ(gui.rect(), Rect());
    EXPECT_EQ(gui.title(), u"");
    ASSERT_TRUE(engine.frame());
    EXPECT_TRUE(engine.drawn().empty());
}

TEST(GuiCreateTest, ANullGUIThatCannotBeMadeFailsTheStart)
{
    class NoGUIs final : public CGUI
    {
    protected:
        // Null from the first call on, so unlike FailingGUI even the null GUI is missing and the
        // start itself fails.
        std::shared_ptr<GUIData> makeData() override { return nullptr; }
    };
    test::GuiEngine engine;
    engine.test.factories.set<ISorvantGUI>([] { return new NoGUIs(); });
    EXPECT_FALSE(engine.start());
    EXPECT_TRUE(engine.test.log.contains(LogLevel::Fail, u"CGUI: Null GUI の作成に失敗しました。"));
}

} // namespace
