/*
 * Feeds single window messages to WindowProc and checks its two results: the calls it makes on its
 * target, and whether it returns true to let the default handling have the message as well. A
 * recording target turns each call into a line of text, so one table row can state the calls,
 * their arguments and their order. Small builders make the messages, each setting just the fields
 * its kind needs. No real window takes part.
 */
#include "engine/window/WindowProc.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorv;
using platform::window::MessageKind;
using platform::window::SizeKind;
using platform::window::WindowMessage;

namespace {

// Records what the procedure did, one entry per call.
class RecordingTarget final : public WindowProcTarget
{
public:
    // In call order, and compared whole, so an extra, missing or reordered call fails the row.
    std::vector<std::string> calls;

    // The number is a sum of event bits, written in decimal: 34 is 32 + 2.
    void reportEvent(int32 events) override { calls.push_back("report " + std::to_string(events)); }
    void requestResize() override { calls.push_back("resize"); }
    void notifyDisplayChange() override { calls.push_back("display"); }
    void onWheel(int32 step) override { calls.push_back("wheel " + std::to_string(step)); }
    void onWheelH(int32 step) override { calls.push_back("wheelH " + std::to_string(step)); }
    // The unit is promoted to an integer, so the entry holds its code and not the character: a
    // backspace reads "char 8".
    void onChar(char16_t unit) override { calls.push_back("char " + std::to_string(unit)); }
    // Only the count is kept; the contacts themselves are not compared.
    void onTouch(const platform::window::TouchInput*, uint32 count) override
    {
        calls.push_back("touch " + std::to_string(count));
    }
    void onDeviceChange() override { calls.push_back("device"); }
    // Generation, kind and status in that order, so swapped fields show up in the text.
    void onPlayerEvent(const platform::window::PlayerNotice& notice) override
    {
        calls.push_back("player " + std::to_string(notice.generation) + " " + std::to_string(notice.kind) + " " +
                        std::to_string(notice.status));
    }
    void onSetCursor() override { calls.push_back("cursor"); }
    void onStartComposition() override { calls.push_back("composition"); }
    void onDropFiles(const WindowMessage& drop) override
    {
        calls.push_back("drop " + std::to_string(drop.files.size()) + " at " + std::to_string(drop.x) + "," +
                        std::to_string(drop.y));
    }
    // Both directions share one callback and are told apart here as "capture" and "release".
    void setMouseCapture(bool captured) override { calls.push_back(captured ? "capture" : "release"); }
    void postQuit() override { calls.push_back("quit"); }
};

// The base of the other builders. On its own it serves the messages whose kind is all a row needs.
WindowMessage Message(MessageKind kind)
{
    WindowMessage message;
    message.kind = kind;
    return message;
}

WindowMessage KeyMessage(MessageKind kind, uint8 virtualKey)
{
    WindowMessage message = Message(kind);
    message.virtualKey = virtualKey;
    return message;
}

// The delta is signed and passed through unscaled, so rows can use values other than whole notches
// of 120.
WindowMessage WheelMessage(MessageKind kind, int32 delta)
{
    WindowMessage message = Message(kind);
    message.wheelDelta = delta;
    return message;
}

WindowMessage SizeMessage(SizeKind kind)
{
    WindowMessage message = Message(MessageKind::Size);
    message.sizeKind = kind;
    return message;
}

WindowMessage CharMessage(char16_t unit)
{
    WindowMessage message = Message(MessageKind::Char);
    message.unit = unit;
    return message;
}

// The contacts are value-initialised, since only their number reaches the recorded entry.
WindowMessage TouchMessage(std::size_t contacts)
{
    WindowMessage message = Message(MessageKind::Touch);
    message.touches.resize(contacts);
    return message;
}

// Takes the list by value and moves it into the message, so the caller's temporary is not copied
// again.
WindowMessage DropMessage(std::vector<std::string> files, int32 x, int32 y)
{
    WindowMessage message = Message(MessageKind::DropFiles);
    message.files = std::move(files);
    message.x = x;
    message.y = y;
    return message;
}

WindowMessage PlayerMessage(std::uint32_t generation, std::uint32_t kind, std::int32_t status)
{
    WindowMessage message = Message(MessageKind::PlayerEvent);
    message.player = {generation, kind, status};
    return message;
}

struct ProcCase
{
    const char* what;
    WindowMessage message;
    std::vector<std::string> calls;
    // What WindowProc must return: true when the default handling should still run. It is
    // independent of the calls: Escape is reported and passed on, while Alt alone makes no call
    // and is held back.
    bool passedOn;
};

TEST(WindowProcTest, RecordsEachMessageAndPassesOnOnlyWhatTheDefaultHandlingMayDo)
{
    // A key press reports 32 from code 8 upwards, and Escape adds 2 to it; codes below 8 report
    // nothing. Mouse buttons have bits of their own without the 32, and the report comes before
    // the capture. Wheel deltas shrink to one step of their sign, so 30 and 120 give the same step
    // and -360 still gives one. The vertical wheel flips the sign (-120 becomes 1), the horizontal
    // one keeps it (-120 stays -1).
    const ProcCase cases[] = {
        {"close: the window stays", Message(MessageKind::Close), {"report 1"}, false},
        {"Escape", KeyMessage(MessageKind::KeyDown, 0x1B), {"report 34"}, true},
        {"another key", KeyMessage(MessageKind::KeyDown, 0x41), {"report 32"}, true},
        {"Backspace is a key", KeyMessage(MessageKind::KeyDown, 0x08), {"report 32"}, true},
        {"a code below 8", KeyMessage(MessageKind::KeyDown, 0x03), {}, true},
        {"key up", KeyMessage(MessageKind::KeyUp, 0x41), {}, true},
        {"left click, no AnyKey", Message(MessageKind::LButtonDown), {"report 4", "capture"}, false},
        {"right click", Message(MessageKind::RButtonDown), {"report 8", "capture"}, false},
        {"middle click reports nothing", Message(MessageKind::MButtonDown), {"capture"}, false},
        {"left up", Message(MessageKind::LButtonUp), {"release"}, false},
        {"X buttons go to the default", Message(MessageKind::XButtonDown), {}, true},
        {"focus loss", Message(MessageKind::KillFocus), {"report 16"}, true},
        {"wheel toward the user", WheelMessage(MessageKind::MouseWheel, -120), {"wheel 1"}, false},
        {"wheel away", WheelMessage(MessageKind::MouseWheel, 120), {"wheel -1"}, false},
        {"high-resolution notch", WheelMessage(MessageKind::MouseWheel, 30), {"wheel -1"}, false},
        {"big delta, one step", WheelMessage(MessageKind::MouseWheel, -360), {"wheel 1"}, false},
        {"wheel left", WheelMessage(MessageKind::MouseHWheel, -120), {"wheelH -1"}, false},
        {"wheel right", WheelMessage(MessageKind::MouseHWheel, 120), {"wheelH 1"}, false},
        {"Alt alone opens no menu", KeyMessage(MessageKind::SysKeyDown, 0x12), {}, false},
        {"F10 alone opens no menu", KeyMessage(MessageKind::SysKeyUp, 0x79), {}, false},
        {"Alt+F4 goes on to close", KeyMessage(MessageKind::SysKeyDown, 0x73), {}, true},
        {"typed character", CharMessage(u'\b'), {"char 8"}, false},
        {"restored size", SizeMessage(SizeKind::Restored), {"resize"}, false},
        {"maximised size", SizeMessage(SizeKind::Maximized), {"resize"}, false},
        {"minimised requests nothing", SizeMessage(SizeKind::Minimized), {}, true},
        {"display change", Message(MessageKind::DisplayChange), {"display"}, true},
        {"device change", Message(MessageKind::DeviceChange), {"device"}, true},
        {"touch", TouchMessage(2), {"touch 2"}, true},
        {"destroy posts quit", Message(MessageKind::Destroy), {"quit"}, true},
        {"focus gained", Message(MessageKind::SetFocus), {}, true},
        {"the cursor over the client area", Message(MessageKind::SetCursor), {"cursor"}, false},
        {"a composition starts", Message(MessageKind::ImeStartComposition), {"composition"}, true},
        {"dropped files", DropMessage({"/a", "/b"}, 5, 7), {"drop 2 at 5,7"}, false},
        {"a player's event", PlayerMessage(3, 2, -1), {"player 3 2 -1"}, false},
    };
    for (const ProcCase& c : cases)
    {
        // A new target for each row, so calls from an earlier message can't leak into this
        // comparison.
        RecordingTarget target;
        // The message must be handled here, before the recorded calls are compared below.
        EXPECT_EQ(WindowProc(c.message, target), c.passedOn) << c.what;
        EXPECT_EQ(target.calls, c.calls) << c.what;
    }
}

} // namespace
