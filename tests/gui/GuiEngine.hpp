#pragma once
// An engine for the GUI's tests: the real GUI component, window and input
// hub on the scripted window system, the font component on the fake face,
// an in-memory clipboard the test fills, and the caret clock held. Frames
// run through System::Update; the client area is 640 x 480 at (320, 272)
// on the scripted screen.

#include "engine/core/MillisecondClock.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "platform/window/FakeClipboard.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace sorv::test {

class GuiEngine
{
public:
    // realGraphics: the graphics component on the recording device, for
    // tests that make textures.
    explicit GuiEngine(bool realGraphics = false)
    {
        if (realGraphics)
        {
            test.useReal<ISorvantGraphics>();
        }
        MillisecondClock::Hold(0);
        test.backends.clipboard = [this]
        {
            auto clipboard = std::make_unique<platform::window::FakeClipboard>();
            this->clipboard = clipboard.get();
            return clipboard;
        };
        test.useReal<ISorvantInput>();
        test.useReal<ISorvantGUI>();
    }
    ~GuiEngine() { MillisecondClock::Release(); }

    // Starts the engine and runs its first frame; false when it did not start.
    bool start() { return test.startWithWindow(); }

    bool frame() { return test.frame(); }
    void cursorAt(int32 x, int32 y) { test.script->setCursor({320 + x, 272 + y}); }
    void left(bool down)
    {
        platform::window::InputEvent event;
        event.kind =
            down ? platform::window::InputEventKind::MouseButtonDown : platform::window::InputEventKind::MouseButtonUp;
        event.button = platform::window::MouseButton::Left;
        test.script->queue(event);
    }
    // The cursor for the next frame, and the left button's edge in it: 1
    // down, -1 up, 0 none.
    void input(const Point& cursor, int button)
    {
        cursorAt(cursor.x, cursor.y);
        if (button != 0)
        {
            left(button > 0);
        }
    }
    // One frame with the left button pressed (or released) at the point.
    bool pressAt(int32 x, int32 y)
    {
        cursorAt(x, y);
        left(true);
        return frame();
    }
    bool releaseAt(int32 x, int32 y)
    {
        cursorAt(x, y);
        left(false);
        return frame();
    }
    void type(const char* utf8)
    {
        platform::window::InputEvent event;
        event.kind = platform::window::InputEventKind::TextInput;
        event.text = utf8;
        test.script->queue(event);
    }
    // A key by its USB HID usage (0x2A Backspace, 0x28 Enter, 0xE0 left Control, 0x19 V).
    void key(bool down, uint16 usage, char32_t character = 0, bool control = false)
    {
        platform::window::InputEvent event;
        event.kind = down ? platform::window::InputEventKind::KeyDown : platform::window::InputEventKind::KeyUp;
        event.scanCode = usage;
        event.keyCharacter = character;
        event.modifiers.control = control;
        test.script->queue(event);
    }

    // A script of frames whose input the GUI sees one frame late, as the
    // engine's frame takes its input after the GUI pass: queue(step) queues
    // a step's input; before(step) runs just before the update that sees
    // it, check(step, index) just after.
    template <class Steps, class Queue, class Before, class Check>
    void run(const Steps& steps, Queue queue, Before before, Check check)
    {
        const std::size_t n = std::size(steps);
        for (std::size_t i = 0; i <= n; ++i)
        {
            if (i < n)
            {
                queue(steps[i]);
            }
            if (i > 0)
            {
                before(steps[i - 1]);
            }
            ASSERT_TRUE(frame());
            if (i > 0)
            {
                check(steps[i - 1], i - 1);
            }
        }
    }
    template <class Steps, class Queue, class Check> void run(const Steps& steps, Queue queue, Check check)
    {
        run(
            steps, queue, [](const auto&) {}, check);
    }

    const std::vector<GUIDrawRecord>& drawn() const { return SorvantEngine::GetGUI()->drawList().records(); }
    const Font& font() const { return GUI::DefaultFont(); }
    // A GUI without shadow, background and frame: its draw list holds only
    // what its widgets record.
    static GUIAppearance Bare()
    {
        GUIAppearance appearance;
        appearance.shadow.reset();
        appearance.background.reset();
        appearance.frame.reset();
        return appearance;
    }

    TestEngine test;
    platform::window::FakeClipboard* clipboard = nullptr;
};

} // namespace sorv::test
