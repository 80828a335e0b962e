/*
 * Checks that wheel steps and typed characters gather in CInput until update() hands them to one
 * frame, and that an input without devices reads empty. Each test builds its own CInput from empty
 * InputDevices and steps it by hand.
 */
#include "engine/window/CInput.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

TEST(InputHubTest, WheelStepsAddUpUntilTheNextFrameAndOnlyWholeStepsCount)
{
    CInput input{InputDevices{}};
    input.onWheel(1);
    input.onWheel(1);
    input.onWheel(-1);
    // The total is 1 + 1 - 1 = 1, so this report of 3 adds nothing.
    input.onWheel(3);
    input.onWheelH(-1);
    input.onWheelH(0);
    input.update();
    EXPECT_EQ(input.getMouse().wheel, 1);
    EXPECT_EQ(input.getMouse().wheelH, -1);
    input.update();
    EXPECT_EQ(input.getMouse().wheel, 0);
}

TEST(InputHubTest, CharactersTypedBetweenFramesWaitForTheNextUpdate)
{
    CInput input{InputDevices{}};
    input.onChar(u'x');
    EXPECT_EQ(input.getChars(), u"") << "not before the frame takes them";
    input.onChar(u'\r');
    input.update();
    EXPECT_EQ(input.getChars(), u"x\r");
    input.update();
    EXPECT_EQ(input.getChars(), u"");
}

TEST(InputHubTest, TheDevicesOfAnInputThatNeverStartedReadEmpty)
{
    CInput input{InputDevices{}};
    input.update();
    EXPECT_TRUE(input.getGamepads().empty());
    EXPECT_FALSE(input.getXInput().available);
    EXPECT_FALSE(input.getPenTablet().loaded);
    input.setVibration(0, 1, 1);
    // Without controllers the setting is dropped, so the dead zone type stays 0 rather than 1.
    input.setDeadZone(0, 0, {0.1, 1.0, 1});
    EXPECT_EQ(input.getXInput().controllers[0].leftTriggerDeadZone.type, 0);
}

} // namespace
