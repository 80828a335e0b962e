// The pen tablet on the X server's input extension. The virtual display has
// no pen (its devices move by "Rel X/Y" only), so the start says so once,
// and another program's adding and removing a master device each retries
// the start once; a library that is not there is named by the line that
// says the tablet is not available. With the X motion of the XTest
// pointers taken for pressure, the open context follows the devices that
// another program adds and removes.
#include "engine/window/PenTablet.hpp"
#include "platform/devices/PenTabletRuntime.hpp"
#include "platform/devices/XInputPenSource.hpp"
#include "platform/devices/XInputPenTabletRuntime.hpp"
#include "platform/window/testing/InputHierarchyClient.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

using namespace sorv;
using platform::window::testing::InputHierarchyClient;
namespace dev = sorv::platform::devices;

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
    PenTablet tablet(dev::CreatePenTabletRuntime());
    tablet.init(nullptr);
    ASSERT_EQ(Texts(log), std::vector<String>{NoContext}) << "no X display? The display tests run under xvfb-run";
    ASSERT_TRUE(tablet.state().loaded);

    InputHierarchyClient other;
    ASSERT_TRUE(other.connected());
    const auto update = [&] { tablet.update(nullptr, false); };
    ASSERT_TRUE(other.addMaster("sorv pen test"));
    ASSERT_TRUE(test::Until([&] { return log.lines().size() >= 2; }, update));
    ASSERT_TRUE(other.removeMaster("sorv pen test"));
    ASSERT_TRUE(test::Until([&] { return log.lines().size() >= 3; }, update));
    // Nothing changes any more: no further start.
    update();
    EXPECT_EQ(Texts(log), (std::vector<String>{NoContext, NoContext, NoContext}));
    EXPECT_FALSE(tablet.state().opened);
}

TEST(PenTabletDisplayTest, AMissingLibraryIsNamed)
{
    test::LogCapture log;
    PenTablet tablet(dev::CreatePenTabletRuntime("libsorv-no-such-xi.so.6"));
    tablet.init(nullptr);
    tablet.update(nullptr, true);
    EXPECT_EQ(Texts(log), std::vector<String>{u"libsorv-no-such-xi.so.6 が無いので、ペンタブは利用できません。"});
    EXPECT_FALSE(tablet.state().loaded);
}

// The connection to the display, with the devices of the names given
// described as pens: their valuator 0, the X motion, as pressure of 0 to
// 100. It notes the devices whose raw motion it drained.
class XMotionAsPressure final : public dev::XInputPenSource
{
public:
    XMotionAsPressure(std::vector<std::string> pens, std::vector<std::int32_t>& moved)
        : m_connection(dev::CreateXInputPenConnection()), m_pens(std::move(pens)), m_moved(moved)
    {
    }
    dev::RuntimeLoad load() override { return m_connection->load(); }
    std::string libraryName() const override { return m_connection->libraryName(); }
    bool connect() override { return m_connection->connect(); }
    std::vector<dev::PenDeviceDescription> devices() override
    {
        std::vector<dev::PenDeviceDescription> devices = m_connection->devices();
        for (dev::PenDeviceDescription& device : devices)
        {
            if (std::find(m_pens.begin(), m_pens.end(), device.name) == m_pens.end())
            {
                continue;
            }
            for (dev::PenValuator& valuator : device.valuators)
            {
                if (valuator.number == 0)
                {
                    valuator = {dev::PenAxisLabel::Pressure, 0, 0.0, 100.0};
                }
            }
        }
        return devices;
    }
    bool selectRawMotion() override { return m_connection->selectRawMotion(); }
    dev::PenEvents drain() override
    {
        dev::PenEvents events = m_connection->drain();
        for (const dev::PenEvent& event : events)
        {
            if (const auto* motion = std::get_if<dev::PenRawEvent>(&event))
            {
                m_moved.push_back(motion->deviceId);
            }
        }
        return events;
    }
    void deselectRawMotion() override { m_connection->deselectRawMotion(); }

private:
    std::unique_ptr<dev::XInputPenSource> m_connection;
    std::vector<std::string> m_pens;
    std::vector<std::int32_t>& m_moved;
};

TEST(PenTabletDisplayTest, TheOpenContextFollowsTheDevicesOthersAddAndRemove)
{
    InputHierarchyClient other;
    ASSERT_TRUE(other.connected()) << "no X display? The display tests run under xvfb-run";
    ASSERT_TRUE(other.addMaster("sorv pen a"));
    const int penA = other.deviceId("sorv pen a XTEST pointer");
    ASSERT_NE(penA, 0);

    test::LogCapture log;
    std::vector<std::int32_t> moved;
    PenTablet tablet(dev::CreateXInputPenTabletRuntime(std::make_unique<XMotionAsPressure>(
        std::vector<std::string>{"Virtual core XTEST pointer", "sorv pen a XTEST pointer", "sorv pen b XTEST pointer"},
        moved)));
    tablet.init(nullptr);
    // Pressure only: no tilt.
    const std::vector<String> started = {u"ペンタブは角度取得機能をサポートしていません。",
                                         u"libXi.so.6 をロードしました。ペンタブを利用できます。",
                                         u"ペンタブの筆圧分解能: 101 レベル"};
    ASSERT_EQ(Texts(log), started);

    // Moves the XTest pointer of the master by dx and gives the pressures
    // the frames read until its motion was drained, zeros left out.
    const auto pressuresOfMotion = [&](const std::string& master, int dx)
    {
        std::vector<double> pressures;
        const int device = other.deviceId(master + " XTEST pointer");
        EXPECT_TRUE(other.moveThrough(master)) << master;
        moved.clear();
        other.moveBy(dx, 0);
        const bool drained = test::Until([&] { return std::find(moved.begin(), moved.end(), device) != moved.end(); },
                                         [&]
                                         {
                                             tablet.update(nullptr, false);
                                             if (tablet.state().pressure != 0.0)
                                             {
                                                 pressures.push_back(tablet.state().pressure);
                                             }
                                         });
        EXPECT_TRUE(drained) << master << ": no raw motion of " << device;
        return pressures;
    };
    using Pressures = std::vector<double>;
    EXPECT_EQ(pressuresOfMotion("sorv pen a", 3), Pressures{0.03}) << "a pen there when the context opened";

    // Pen a's devices go; the next master's take their ids.
    ASSERT_TRUE(other.removeMaster("sorv pen a"));
    ASSERT_TRUE(other.addMaster("sorv mouse"));
    ASSERT_EQ(other.deviceId("sorv mouse XTEST pointer"), penA) << "the server gives the lowest free id";
    EXPECT_EQ(pressuresOfMotion("sorv mouse", 6), Pressures{}) << "a pointer on a departed pen's id";

    ASSERT_TRUE(other.addMaster("sorv pen b"));
    EXPECT_EQ(pressuresOfMotion("sorv pen b", 5), Pressures{0.05}) << "a pen added while the context is open";
    EXPECT_EQ(pressuresOfMotion("Virtual core", 2), Pressures{0.02}) << "the pen that stayed";

    EXPECT_TRUE(tablet.state().opened);
    EXPECT_EQ(Texts(log), started) << "an open context is not started again";
    EXPECT_TRUE(other.removeMaster("sorv mouse"));
    EXPECT_TRUE(other.removeMaster("sorv pen b"));
}

} // namespace
