// The mouse tests of Rect and RectF in a running engine on the scripted
// window system: what the window system reports decides them frame by frame.
#include "engine/core/Mat3x2.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/System.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/Mouse.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::window::InputEvent;
using platform::window::InputEventKind;
using platform::window::MouseButton;

namespace {

// Runs the real input component on the scripted window system. A test places the cursor and queues
// button events, and the next frame() makes them visible to the rectangles.
class RectMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine.useReal<ISorvantInput>();
        // A failed assertion in SetUp keeps the test body from running, so the tests never use a
        // null m_script.
        ASSERT_TRUE(m_engine.startWithWindow());
        m_script = m_engine.script;
    }

    bool frame() { return m_engine.frame(); }
    // The client area sits at (320, 272) on the scripted screen.
    void cursorAt(int32 x, int32 y) { m_script->setCursor({320 + x, 272 + y}); }
    // Only queues the event; the button changes when the next frame reads the queue.
    void left(InputEventKind kind)
    {
        InputEvent event;
        event.kind = kind;
        event.button = MouseButton::Left;
        m_script->queue(event);
    }

    test::TestEngine m_engine;
    platform::window::ScriptedWindowBackend* m_script = nullptr;
};

TEST_F(RectMouseTest, TheLeftButtonGoesDownIsHeldAndGoesUpInsideFrameByFrame)
{
    const Rect rect{100, 50, 20, 10};
    const RectF rectF{100, 50, 20, 10};
    struct Step
    {
        const char* what;
        InputEventKind button; // MouseMotion: no button event
        bool down, held, up;
    };
    // The steps build on each other. Down and up each last for one frame, and the frame of the
    // press also counts as held, while the frame of the release does not.
    const Step steps[] = {
        {"pressed", InputEventKind::MouseButtonDown, true, true, false},
        {"still held a frame later", InputEventKind::MouseMotion, false, true, false},
        {"released", InputEventKind::MouseButtonUp, false, false, true},
        {"then nothing", InputEventKind::MouseMotion, false, false, false},
    };
    // Inside the rectangle, which spans x 100 to 119 and y 50 to 59, and left there so that only
    // the button decides the results.
    cursorAt(110, 55);
    for (const Step& step : steps)
    {
        if (step.button != InputEventKind::MouseMotion)
        {
            left(step.button);
        }
        ASSERT_TRUE(frame());
        EXPECT_TRUE(rect.cursorInside()) << step.what;
        EXPECT_TRUE(rectF.cursorInside()) << step.what;
        EXPECT_EQ(rect.leftDownInside(), step.down) << step.what;
        EXPECT_EQ(rectF.leftDownInside(), step.down) << step.what;
        EXPECT_EQ(rect.leftHeldInside(), step.held) << step.what;
        EXPECT_EQ(rect.leftUpInside(), step.up) << step.what;
        EXPECT_EQ(rectF.leftUpInside(), step.up) << step.what;
    }
}

TEST_F(RectMouseTest, TheCursorMustBeInsideHalfOpenAndInTransformedCoordinates)
{
    const Rect rect{100, 50, 20, 10};
    struct Case
    {
        const char* what;
        int32 x, y;
        bool inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom ones do not: 100 + 20 =
    // 120 and 50 + 10 = 60 are already outside.
    const Case cases[] = {
        {"top-left corner", 100, 50, true}, {"last pixel", 119, 59, true}, {"right edge", 120, 55, false},
        {"bottom edge", 110, 60, false},    {"left of it", 99, 55, false},
    };
    for (const Case& c : cases)
    {
        cursorAt(c.x, c.y);
        left(InputEventKind::MouseButtonDown);
        ASSERT_TRUE(frame());
        EXPECT_EQ(rect.cursorInside(), c.inside) << c.what;
        EXPECT_EQ(rect.leftDownInside(), c.inside) << c.what;
        EXPECT_EQ(rect.leftHeldInside(), c.inside) << c.what;
        // The release checks leftUpInside at the same spot and also leaves the button up, so the
        // next case's press is a new one.
        left(InputEventKind::MouseButtonUp);
        ASSERT_TRUE(frame());
        EXPECT_EQ(RectF(100, 50, 20, 10).leftUpInside(), c.inside) << c.what;
    }

    // Drawn at twice the size, the rectangle covers client pixels 200 to
    // 239, and the cursor reads (105.5, 55.5) there.
    Mouse::SetTransform(Mat3x2{2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f});
    // The cursor is divided by the scale of 2: 211 / 2 = 105.5 and 111 / 2 = 55.5. Without the
    // transform, 211 would lie far to the right of the rectangle.
    cursorAt(211, 111);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(rect.cursorInside());
    // Spans 105.25 to 105.75, so it holds 105.5 only if the half pixel survives the transform; a
    // cursor cut to 105 would miss it.
    EXPECT_TRUE(RectF(105.25, 55.25, 0.5, 0.5).cursorInside());
    EXPECT_FALSE(RectF(105, 55, 0.5, 0.5).cursorInside()) << "its right edge is 105.5";
}

} // namespace
