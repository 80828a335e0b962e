// The pen tablet on the input extension's own structures, filled by hand as
// the server sends them: device descriptions with their valuator classes in
// any order, raw motion with masks of several shapes, hierarchy changes.
// A valuator read under the wrong number, a range taken from the wrong
// axis or a mask bit counted wrongly shows in the packets.
// GoogleTest before the X11 headers, whose macros None and Bool it has as
// names of its own.
#include <gtest/gtest.h>

#include "platform/devices/XInputPenDecoding.hpp"
#include "platform/devices/XInputPenTabletRuntime.hpp"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dev = sorv::platform::devices;

namespace {

// The label atoms as one server happened to number them.
constexpr Atom AbsX = 301, AbsY = 302, AbsPressure = 303, AbsTiltX = 304, AbsTiltY = 305, AbsWheel = 306, RelX = 307,
               RelY = 308, RelHorizScroll = 309;
const dev::PenLabelAtoms Labels{AbsPressure, AbsTiltX, AbsTiltY};

struct Valuator
{
    int number;
    Atom label;
    double minimum;
    double maximum;
};

// Devices as XIQueryDevice hands them out, with the storage their pointers
// name: a button class first, the valuator classes in the order given, then
// a touch class for a touch screen.
class ServerDevices
{
public:
    void add(int id, const char* name, int use, std::vector<Valuator> valuators, bool touch = false,
             bool enabled = true)
    {
        std::vector<XIAnyClassInfo*>& classes = m_classes.emplace_back();
        XIButtonClassInfo& buttons = m_buttons.emplace_back();
        buttons.type = XIButtonClass;
        buttons.sourceid = id;
        classes.push_back(reinterpret_cast<XIAnyClassInfo*>(&buttons));
        for (const Valuator& v : valuators)
        {
            XIValuatorClassInfo& info = m_valuators.emplace_back();
            info = {XIValuatorClass, id, v.number, v.label, v.minimum, v.maximum, 0.0, 0, XIModeAbsolute};
            classes.push_back(reinterpret_cast<XIAnyClassInfo*>(&info));
        }
        if (touch)
        {
            XITouchClassInfo& info = m_touches.emplace_back();
            info = {XITouchClass, id, XIDirectTouch, 10};
            classes.push_back(reinterpret_cast<XIAnyClassInfo*>(&info));
        }
        std::string& owned = m_names.emplace_back(name);
        m_infos.push_back({id, owned.data(), use, use == XIFloatingSlave ? 0 : 2, enabled ? True : False,
                           int(classes.size()), classes.data()});
    }
    void remove(int id)
    {
        std::erase_if(m_infos, [&](const XIDeviceInfo& info) { return info.deviceid == id; });
    }
    std::vector<dev::PenDeviceDescription> described() const
    {
        std::vector<dev::PenDeviceDescription> devices;
        for (const XIDeviceInfo& info : m_infos)
        {
            devices.push_back(dev::DescriptionOf(info, Labels));
        }
        return devices;
    }

private:
    std::deque<XIButtonClassInfo> m_buttons;
    std::deque<XIValuatorClassInfo> m_valuators;
    std::deque<XITouchClassInfo> m_touches;
    std::deque<std::vector<XIAnyClassInfo*>> m_classes;
    std::deque<std::string> m_names;
    std::vector<XIDeviceInfo> m_infos;
};

// Raw motion as it comes: the mask bytes and one value for each bit set.
struct RawMotion
{
    int device;
    std::vector<unsigned char> mask;
    std::vector<double> values;
};

dev::PenRawEvent Decoded(RawMotion motion)
{
    XIRawEvent raw{};
    raw.type = GenericEvent;
    raw.evtype = XI_RawMotion;
    raw.deviceid = motion.device;
    // The source is not filled in by the server (always 0).
    raw.sourceid = 0;
    raw.valuators = {int(motion.mask.size()), motion.mask.data(), motion.values.data()};
    return dev::RawEventOf(raw);
}

// A hierarchy change with one record per device it names.
dev::PenHierarchyChange DecodedChange(std::vector<XIHierarchyInfo> records)
{
    XIHierarchyEvent event{};
    event.type = GenericEvent;
    event.evtype = XI_HierarchyChanged;
    for (const XIHierarchyInfo& record : records)
    {
        event.flags |= record.flags;
    }
    event.num_info = int(records.size());
    event.info = records.data();
    return dev::HierarchyChangeOf(event);
}

TEST(XInputPenDecoding, RawMotionHasOneValueForEachMaskBitInBitOrder)
{
    using Values = std::vector<std::pair<int, double>>;
    struct Case
    {
        const char* what;
        RawMotion motion;
        Values expected;
    };
    const Case cases[] = {
        {"an empty mask", {9, {}, {}}, {}},
        {"a mask of zeros", {9, {0x00, 0x00}, {}}, {}},
        {"position only", {9, {0x03}, {10.5, 20.25}}, {{0, 10.5}, {1, 20.25}}},
        {"a pen's five axes", {9, {0x1F}, {1, 2, 3, 4, 5}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"pressure and tilt Y with gaps", {9, {0x14}, {700, -12}}, {{2, 700}, {4, -12}}},
        {"a bit of the second byte", {9, {0x02, 0x02}, {6, 7}}, {{1, 6}, {9, 7}}},
        {"the last bit of a four-byte mask", {9, {0x00, 0x00, 0x00, 0x80}, {-1}}, {{31, -1}}},
        {"a mask longer than its bits", {9, {0x08, 0x00, 0x00, 0x00}, {42}}, {{3, 42}}},
    };
    for (const Case& c : cases)
    {
        const dev::PenRawEvent event = Decoded(c.motion);
        EXPECT_EQ(event.deviceId, 9) << c.what;
        Values values;
        for (const dev::ValuatorValue& v : event.values)
        {
            values.emplace_back(v.number, v.value);
        }
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(XInputPenDecoding, AHierarchyChangeNamesTheDevicesItRemovedOrDisabled)
{
    const dev::PenHierarchyChange change = DecodedChange({
        {2, 0, XIMasterPointer, True, 0},
        {10, 2, XISlavePointer, True, XISlaveRemoved},
        {11, 2, XISlavePointer, True, XISlaveAdded},
        {12, 2, XISlavePointer, False, XIDeviceDisabled},
        {13, 2, XISlavePointer, True, XIDeviceEnabled},
        {14, 0, XIFloatingSlave, True, XISlaveDetached},
        {15, 2, XISlavePointer, True, XISlaveAttached},
        {16, 17, XIMasterPointer, True, XIMasterRemoved},
        {18, 16, XIMasterKeyboard, True, XIMasterAdded},
    });
    EXPECT_EQ(change.gone, (std::vector<std::int32_t>{10, 12, 16}));
    EXPECT_TRUE(DecodedChange({}).gone.empty());
}

// The extension as the runtime meets it, answered from the structures
// above: the devices described from their XIDeviceInfo, each drain the
// decoded events of one frame.
struct ServerScript
{
    ServerDevices devices;
    std::vector<dev::PenEvents> drains;
};

class HandBuiltServer final : public dev::XInputPenSource
{
public:
    explicit HandBuiltServer(ServerScript& script) : m_script(script) {}
    dev::RuntimeLoad load() override { return dev::RuntimeLoad::Loaded; }
    std::string libraryName() const override { return "libXi.so.6"; }
    bool connect() override { return true; }
    std::vector<dev::PenDeviceDescription> devices() override { return m_script.devices.described(); }
    bool selectRawMotion() override { return true; }
    dev::PenEvents drain() override
    {
        if (m_script.drains.empty())
        {
            return {};
        }
        dev::PenEvents events = std::move(m_script.drains.front());
        m_script.drains.erase(m_script.drains.begin());
        return events;
    }
    void deselectRawMotion() override {}

private:
    ServerScript& m_script;
};

// The valuators of a pen as the X driver numbers them: position, pressure,
// tilts and the wheel, listed here out of their order.
std::vector<Valuator> StylusValuators()
{
    return {{0, AbsX, 0, 44704},    {1, AbsY, 0, 27940},        {3, AbsTiltX, -64, 63},
            {4, AbsTiltY, -64, 63}, {2, AbsPressure, 0, 65535}, {5, AbsWheel, -900, 899}};
}

TEST(XInputPenDecoding, APenAndAnEraserAsTheServerDescribesThemGiveTheirPackets)
{
    ServerScript script;
    ServerDevices& devices = script.devices;
    // A master carries the classes of the slave that moved it last.
    devices.add(2, "Virtual core pointer", XIMasterPointer,
                {{0, AbsX, 0, 44704}, {1, AbsY, 0, 27940}, {2, AbsPressure, 0, 255}});
    devices.add(10, "Tablet Pen stylus", XISlavePointer, StylusValuators());
    // The eraser end: its own device, pressure of another range and number.
    devices.add(11, "Tablet Pen eraser", XISlavePointer,
                {{0, AbsX, 0, 44704},
                 {1, AbsY, 0, 27940},
                 {2, AbsTiltX, -64, 64},
                 {3, AbsTiltY, -64, 64},
                 {4, AbsPressure, 0, 2047}});
    devices.add(12, "Mouse", XISlavePointer,
                {{0, RelX, -1, -1}, {1, RelY, -1, -1}, {2, RelHorizScroll, -1, -1}, {3, None, -1, -1}});
    devices.add(13, "Touch screen", XISlavePointer, {{0, AbsX, 0, 4095}, {1, AbsY, 0, 4095}, {2, AbsPressure, 0, 255}},
                true);
    devices.add(14, "Disabled pen", XISlavePointer, StylusValuators(), false, false);
    devices.add(15, "Floating pen", XIFloatingSlave,
                {{0, AbsX, 0, 1000}, {1, AbsY, 0, 1000}, {2, AbsPressure, 0, 1023}});
    // Pressure under a number of the mask's second byte.
    devices.add(17, "Pen of many axes", XISlavePointer,
                {{0, AbsX, 0, 1000}, {1, AbsY, 0, 1000}, {9, AbsPressure, 0, 4095}});

    std::unique_ptr<dev::PenTabletRuntime> runtime =
        dev::CreateXInputPenTabletRuntime(std::make_unique<HandBuiltServer>(script));
    ASSERT_TRUE(runtime->load());
    ASSERT_TRUE(runtime->readDefaultContext());
    ASSERT_TRUE(runtime->open(nullptr));
    dev::PenAxis pressure;
    ASSERT_TRUE(runtime->pressureAxis(pressure));
    EXPECT_EQ(pressure.maximum, 65535) << "the first pen's range, not the master's";

    const auto motion = [](RawMotion raw) { return dev::PenEvents{Decoded(std::move(raw))}; };
    struct Step
    {
        const char* what;
        dev::PenEvents drain;
        std::optional<dev::PenPacket> packet;
    };
    // In order: each step's readings follow from the steps before.
    const Step steps[] = {
        {"the stylus's five axes", motion({10, {0x1F}, {100, 200, 16384, 30, -30}}),
         dev::PenPacket{16384, 450, 508, 0}},
        {"its pressure alone", motion({10, {0x04}, {65535}}), dev::PenPacket{65535, 450, 508, 0}},
        {"its tilts alone", motion({10, {0x18}, {45, 0}}), dev::PenPacket{65535, 900, 450, 0}},
        {"the eraser rescales its pressure", motion({11, {0x13}, {5, 6, 1024}}), dev::PenPacket{32784, 0, 900, 0}},
        {"the eraser's tilts under its own numbers", motion({11, {0x0C}, {45, 0}}), dev::PenPacket{32784, 900, 450, 0}},
        {"a mouse's scroll is no pressure", motion({12, {0x0F}, {1, 1, 3, 3}}), std::nullopt},
        {"a touch screen's pressure is none", motion({13, {0x07}, {10, 10, 200}}), std::nullopt},
        {"the master's copy of the motion", motion({2, {0x07}, {10, 10, 200}}), std::nullopt},
        {"a disabled pen", motion({14, {0x04}, {30000}}), std::nullopt},
        {"a floating pen", motion({15, {0x04}, {512}}), dev::PenPacket{32800, 0, 0, 0}},
        {"pressure in the mask's second byte", motion({17, {0x03, 0x02, 0x00, 0x00}, {1, 2, 4095}}),
         dev::PenPacket{65535, 0, 0, 0}},
    };
    for (const Step& step : steps)
    {
        script.drains = {step.drain};
        dev::PenPacket packet;
        ASSERT_EQ(runtime->nextPacket(packet), step.packet.has_value()) << step.what;
        if (step.packet)
        {
            EXPECT_EQ(packet.pressure, step.packet->pressure) << step.what;
            EXPECT_EQ(packet.azimuth, step.packet->azimuth) << step.what;
            EXPECT_EQ(packet.altitude, step.packet->altitude) << step.what;
        }
    }

    // The stylus unplugged and another put in with the id it left: the
    // newcomer's first pressure comes with no tilt of the one before.
    devices.remove(10);
    devices.add(10, "Other tablet Pen stylus", XISlavePointer, StylusValuators());
    script.drains = {{DecodedChange({{10, 2, XISlavePointer, True, XISlaveRemoved}}),
                      DecodedChange({{10, 2, XISlavePointer, True, XISlaveAdded}}), Decoded({10, {0x04}, {100}})}};
    dev::PenPacket packet;
    ASSERT_TRUE(runtime->nextPacket(packet));
    EXPECT_EQ(packet.pressure, 100u);
    EXPECT_EQ(packet.azimuth, 0);
    EXPECT_EQ(packet.altitude, 900);
    EXPECT_TRUE(runtime->takeDeviceChange());
}

} // namespace
