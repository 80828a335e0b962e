/*
 * Replaces the joystick, XInput and pen tablet runtimes by ones that answer from plain data, so
 * device code runs without hardware or drivers. A test edits that data between two calls, and the
 * next call already sees the change. Some calls are also counted or recorded, which lets a test
 * check what the code under test asked of the runtime and how often.
 */
#pragma once
// Device runtimes whose devices a test plugs in and out.

#include "platform/devices/JoystickRuntime.hpp"
#include "platform/devices/PenTabletRuntime.hpp"
#include "platform/devices/XInputRuntime.hpp"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace sorv::test {

// The number of slots is fixed at construction and says nothing about how many devices are
// present. A slot without a device fails both queries and leaves the caller's structure untouched.
class FakeJoysticks final : public platform::devices::JoystickRuntime
{
public:
    explicit FakeJoysticks(std::uint32_t slots = 4) : m_slots(slots) {}

    struct Device
    {
        platform::devices::JoystickPosition position;
        platform::devices::JoystickCaps caps;
    };
    // The key is the slot number. Inserting an entry plugs a device in and erasing it pulls the
    // device out.
    std::map<std::uint32_t, Device> devices;
    int polls = 0;

    std::uint32_t slotCount() override { return m_slots; }
    bool position(std::uint32_t slot, platform::devices::JoystickPosition& position) override
    {
        // Counted before the lookup, so questions about empty slots count as well. Capability
        // queries are not counted.
        ++polls;
        const auto found = devices.find(slot);
        if (found == devices.end())
        {
            return false;
        }
        position = found->second.position;
        return true;
    }
    bool capabilities(std::uint32_t slot, platform::devices::JoystickCaps& caps) override
    {
        const auto found = devices.find(slot);
        if (found == devices.end())
        {
            return false;
        }
        caps = found->second.caps;
        return true;
    }

private:
    std::uint32_t m_slots;
};

// A user index without an entry in pads reads as a controller that is not connected. Clearing
// loads plays a system on which the runtime can't be loaded.
class FakeControllers final : public platform::devices::XInputRuntime
{
public:
    bool loads = true;
    std::map<std::uint32_t, platform::devices::XInputPad> pads;
    struct Vibration
    {
        std::uint32_t user;
        std::uint16_t left;
        std::uint16_t right;
    };
    // Holds each vibration request in call order, including those for users that have no pad.
    std::vector<Vibration> vibrations;

    bool load() override { return loads; }
    bool state(std::uint32_t user, platform::devices::XInputPad& pad) override
    {
        const auto found = pads.find(user);
        if (found == pads.end())
        {
            return false;
        }
        pad = found->second;
        return true;
    }
    void setVibration(std::uint32_t user, std::uint16_t left, std::uint16_t right) override
    {
        vibrations.push_back({user, left, right});
    }
};

// A tablet driver whose every step can be made to fail.
class FakePenTablet final : public platform::devices::PenTabletRuntime
{
public:
    // Kept by the test and not by the tablet, so the test can change a step while the tablet is in
    // use and still read the counts after the tablet has been destroyed.
    struct Script
    {
        bool loads = true;
        bool hasContext = true;
        bool opens = true;
        bool hasPressure = true;
        platform::devices::PenAxis pressure{0, 1023};
        bool hasOrientation = true;
        bool queueSetUp = true;
        std::vector<platform::devices::PenPacket> packets;
        // Taken by the next device-change question.
        bool deviceChange = false;
        int opened = 0;
        int closed = 0;
    };

    // Only a reference is kept, so the script has to outlive the tablet.
    explicit FakePenTablet(Script& script) : m_script(script) {}

    bool load() override { return m_script.loads; }
    std::string libraryName() const override { return "libpen.so.1"; }
    // Reading the flag also clears it, so each change set by the test is reported exactly once.
    bool takeDeviceChange() override { return std::exchange(m_script.deviceChange, false); }
    bool readDefaultContext() override { return m_script.hasContext; }
    bool open(void*) override
    {
        // Only successful opens are counted, while close counts every call. After a failed open, a
        // close would therefore show as a surplus in closed.
        m_script.opened += m_script.opens ? 1 : 0;
        return m_script.opens;
    }
    bool pressureAxis(platform::devices::PenAxis& axis) override
    {
        // The axis is written even when the answer is false, so a caller that ignores the result
        // would work with values the driver claims not to have. orientationAxes does the same.
        axis = m_script.pressure;
        return m_script.hasPressure;
    }
    bool orientationAxes(platform::devices::PenAxis (&axes)[3]) override
    {
        axes[0] = {0, 3600};
        axes[1] = {-900, 900};
        axes[2] = {0, 3600};
        return m_script.hasOrientation;
    }
    // Accepts a queue of exactly one packet; any other length fails just like a driver that can't
    // set up its queue.
    bool setQueueSize(std::int32_t packets) override { return m_script.queueSetUp && packets == 1; }
    bool nextPacket(platform::devices::PenPacket& packet) override
    {
        if (m_script.packets.empty())
        {
            return false;
        }
        // Packets are handed out oldest first and removed, so a caller that reads until false has
        // emptied the list.
        packet = m_script.packets.front();
        m_script.packets.erase(m_script.packets.begin());
        return true;
    }
    void close() override { ++m_script.closed; }

private:
    Script& m_script;
};

} // namespace sorv::test
