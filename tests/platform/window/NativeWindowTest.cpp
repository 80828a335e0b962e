/*
 * Checks the window's message loop over a scripted backend, with no real window system. Tests
 * queue input events on the script and call pumpMessages; the window turns the events into
 * messages and hands them to a procedure, whose answer decides whether the default handling runs.
 * The harness records the kinds received, so tests can compare what was sent and in which order. A
 * window must be started and then created before it is pumped.
 */
#include "platform/window/NativeWindow.hpp"

#include "platform/window/ScriptedWindowBackend.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorv::platform::window;

namespace {

InputEvent Of(InputEventKind kind, std::int32_t x = 0, std::int32_t y = 0)
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

// A scripted window whose procedure records every message.
class WindowHarness
{
public:
    WindowHarness()
    {
        auto backend = std::make_unique<ScriptedWindowBackend>();
        // The window takes ownership of the backend, so the plain pointer is fetched before the
        // move and is good only while the window lives.
        m_script = backend.get();
        m_window = std::make_unique<NativeWindow>(std::move(backend));
    }

    // Creates the window with a procedure that records every message and
    // passes those of `passOn` to the default handling.
    void create(std::vector<MessageKind> passOn = {})
    {
        // ASSERT_TRUE returns from the function it stands in, so these steps need a void function
        // and cannot go into the constructor.
        ASSERT_TRUE(m_window->start());
        WindowCreation creation;
        creation.x = 10;
        creation.y = 20;
        ASSERT_TRUE(m_window->create(creation,
                                     [this, passOn](const WindowMessage& message)
                                     {
                                         m_received.push_back(message.kind);
                                         // True passes the message on to the default handling;
                                         // false means that the procedure has dealt with it.
                                         return std::find(passOn.begin(), passOn.end(), message.kind) != passOn.end();
                                     }));
    }

    ScriptedWindowBackend* m_script = nullptr;
    std::unique_ptr<NativeWindow> m_window;
    // The kinds in order of arrival, including those that were then passed on.
    std::vector<MessageKind> m_received;
};

class NativeWindowTest : public ::testing::Test, protected WindowHarness
{
};

TEST_F(NativeWindowTest, AHandledCloseLeavesTheWindowAndAPassedOneDestroysIt)
{
    create();
    m_script->queue(Of(InputEventKind::CloseRequested));
    EXPECT_TRUE(m_window->pumpMessages(100));
    EXPECT_TRUE(m_window->exists());

    // A second window whose procedure passes Close on: the default handling destroys it, which
    // sends Destroy. The pump still returns true, as only a quit message ends it.
    WindowHarness other;
    other.create({MessageKind::Close});
    other.m_script->queue(Of(InputEventKind::CloseRequested));
    EXPECT_TRUE(other.m_window->pumpMessages(100));
    EXPECT_FALSE(other.m_window->exists());
    EXPECT_EQ(other.m_received, (std::vector<MessageKind>{MessageKind::Close, MessageKind::Destroy}));
}

TEST_F(NativeWindowTest, AltF4PassedOnAsksToClose)
{
    // Only the system keys are passed on. The Close that the default handling makes from Alt+F4 is
    // recorded and stops at the procedure, so the window stays.
    create({MessageKind::SysKeyDown});
    InputEvent alt;
    alt.kind = InputEventKind::KeyDown;
    alt.scanCode = 0xE2;
    alt.modifiers.leftAlt = true;
    // Copied from the Alt press to keep its modifier flag; 0x3D is F4.
    InputEvent f4 = alt;
    f4.scanCode = 0x3D;
    m_script->queue(alt);
    m_script->queue(f4);
    EXPECT_TRUE(m_window->pumpMessages(100));
    EXPECT_EQ(m_received,
              (std::vector<MessageKind>{MessageKind::SysKeyDown, MessageKind::SysKeyDown, MessageKind::Close}));
    EXPECT_TRUE(m_window->exists()) << "the procedure handled the close";
}

TEST_F(NativeWindowTest, TheQuitMessageEndsThePumpOnceAndIsNotDispatched)
{
    create();
    m_script->queue(Of(InputEventKind::FocusGained));
    m_window->postQuit();
    // Quit wins over the event queued before it. That event is not lost: the next pump delivers it
    // and returns true again.
    EXPECT_FALSE(m_window->pumpMessages(100));
    EXPECT_TRUE(m_received.empty());
    EXPECT_TRUE(m_window->pumpMessages(100));
    EXPECT_EQ(m_received, std::vector<MessageKind>{MessageKind::SetFocus});
}

TEST_F(NativeWindowTest, DestroyingSendsTheDestroyMessageFirst)
{
    create();
    EXPECT_TRUE(m_window->destroy());
    EXPECT_EQ(m_received, std::vector<MessageKind>{MessageKind::Destroy});
    // The snapshot must tell that the window is gone as well, not only the return value.
    EXPECT_FALSE(m_window->snapshot().exists);
    EXPECT_FALSE(m_window->destroy()) << "no window is left";
}

TEST_F(NativeWindowTest, APumpTurnTakesAtMostTheGivenNumberOfEvents)
{
    create();
    for (int i = 0; i < 5; ++i)
    {
        m_script->queue(Of(InputEventKind::DisplayChanged));
    }
    // Five events with a limit of three: the first turn takes three, the second the two left over,
    // and none is dropped.
    EXPECT_TRUE(m_window->pumpMessages(3));
    EXPECT_EQ(m_received.size(), 3u);
    EXPECT_TRUE(m_window->pumpMessages(3));
    EXPECT_EQ(m_received.size(), 5u);
}

TEST_F(NativeWindowTest, TurnHooksRunBeforeTheEventsAreDispatched)
{
    create();
    std::vector<std::string> order;
    // The hook runs once per pump. The returned number is what removes it, after which another
    // pump leaves the count at one.
    const int id = m_window->addTurnHook([&] { order.push_back("hook"); });
    m_script->queue(Of(InputEventKind::DevicesChanged));
    EXPECT_TRUE(m_window->pumpMessages(10));
    EXPECT_EQ(order, std::vector<std::string>{"hook"});
    EXPECT_EQ(m_received, std::vector<MessageKind>{MessageKind::DeviceChange});
    m_window->removeTurnHook(id);
    EXPECT_TRUE(m_window->pumpMessages(10));
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(NativeWindowTest, TheSnapshotFollowsTheWindowAndTheCursorPath)
{
    create();
    m_window->backend().setClientSize(1024, 768);
    // The same place as the last motion below: (20, 25) in the client area plus the window's
    // origin (10, 20) is (30, 45).
    m_script->setCursor({30, 45});
    m_script->queue(Of(InputEventKind::MouseMotion, 5, 5));
    m_script->queue(Of(InputEventKind::MouseMotion, 20, 25));
    EXPECT_TRUE(m_window->pumpMessages(10));
    const WindowSnapshot snapshot = m_window->snapshot();
    EXPECT_EQ(snapshot.client, (ClientArea{10, 20, 1024, 768}));
    EXPECT_EQ(snapshot.cursor, (ScreenPoint{30, 45}));
    // Both motions of the turn are kept, in screen coordinates and oldest first, so the path shows
    // more than the final cursor.
    ASSERT_EQ(snapshot.motionPoints, 2);
    EXPECT_EQ(snapshot.motion[0], (ScreenPoint{15, 25}));
    EXPECT_EQ(snapshot.motion[1], (ScreenPoint{30, 45}));
}

TEST(NativeWindowCursorTest, AButtonIsNeverSeenDownBeforeTheCursorWhereItWentDown)
{
    // Built without the harness, as the procedure itself must look at the window while the button
    // message is being dispatched.
    auto backend = std::make_unique<ScriptedWindowBackend>();
    ScriptedWindowBackend* script = backend.get();
    NativeWindow window(std::move(backend));
    ASSERT_TRUE(window.start());
    WindowCreation creation;
    creation.x = 100;
    creation.y = 200;
    ScreenPoint cursorWhenDown;
    bool buttonDown = false;
    ASSERT_TRUE(window.create(creation,
                              [&](const WindowMessage& message)
                              {
                                  // Another thread reading now sees the button in the key table.
                                  if (message.kind == MessageKind::LButtonDown)
                                  {
                                      // Key table and snapshot are read together inside the
                                      // procedure; by the time the pump has returned, a late
                                      // cursor update would no longer show.
                                      buttonDown = window.keys().isDown(0x01);
                                      cursorWhenDown = window.snapshot().cursor;
                                  }
                                  return false;
                              }));
    // The system's pointer query still tells the old place.
    script->setCursor({0, 0});
    // The press at (7, 9) in a window at (100, 200) must put the cursor at (107, 209), whatever
    // the pointer query says.
    InputEvent press = Of(InputEventKind::MouseButtonDown, 7, 9);
    script->queue(press);
    EXPECT_TRUE(window.pumpMessages(10));
    EXPECT_TRUE(buttonDown);
    EXPECT_EQ(cursorWhenDown, (ScreenPoint{107, 209}));
}

} // namespace
