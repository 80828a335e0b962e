// The window and the input hub inside a running engine, on the scripted
// window system: what the window system reports reaches the frame's exit
// events and the input snapshot.
#include "engine/core/System.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CInput.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/Input.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "engine/window/Window.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/window/FakeDevices.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace sorv;
using platform::window::InputEvent;
using platform::window::InputEventKind;
using platform::window::MouseButton;

namespace {

InputEvent Of(InputEventKind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}

// Scan codes stand for key positions, not characters: in these tests 0x04 is A, 0x29 Escape, 0x2A
// Backspace, 0x59 the keypad's 1 and 0xE5 the right Shift.
InputEvent KeyEvent(InputEventKind kind, uint16 scanCode, char32_t character = 0)
{
    InputEvent event = Of(kind);
    event.scanCode = scanCode;
    event.keyCharacter = character;
    return event;
}

InputEvent ButtonEvent(InputEventKind kind, MouseButton button)
{
    InputEvent event = Of(kind);
    event.button = button;
    return event;
}

InputEvent TextEvent(const char* utf8)
{
    InputEvent event = Of(InputEventKind::TextInput);
    event.text = utf8;
    return event;
}

// Runs the real input component with fake joysticks and controllers. Tests queue window system
// events, and a call to frame() lets the engine take them in.
class WindowInEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be set before the start, which calls it to get the devices.
        m_engine.backends.inputDevices = [this]
        {
            InputDevices devices;
            devices.joysticks = std::make_unique<test::FakeJoysticks>(2);
            // Ownership goes to the input component with the return; this plain pointer lets a
            // test plug in devices later and is good only as long as the component keeps them.
            m_joysticks = static_cast<test::FakeJoysticks*>(devices.joysticks.get());
            devices.controllers = std::make_unique<test::FakeControllers>();
            return devices;
        };
        m_engine.useReal<ISorvantInput>();
        ASSERT_TRUE(m_engine.startWithWindow());
        m_script = m_engine.script;
    }

    bool frame() { return m_engine.frame(); }

    void queue(const InputEvent& event) { m_script->queue(event); }

    test::TestEngine m_engine;
    platform::window::ScriptedWindowBackend* m_script = nullptr;
    test::FakeJoysticks* m_joysticks = nullptr;
};

TEST(WindowInEngine, TheWindowStartsHiddenAtItsDefaultsAndTheFirstFrameShowsIt)
{
    test::TestEngine engine;
    engine.useReal<ISorvantWindow>();
    ASSERT_TRUE(engine.start());
    platform::window::ScriptedWindowBackend* script = engine.script;
    EXPECT_TRUE(engine.log.contains(LogLevel::Info, u"ウィンドウクラスを登録しました。"));
    EXPECT_TRUE(engine.log.contains(LogLevel::Info, u"ビデオドライバー: scripted"));
    EXPECT_EQ(script->title(), "Sorvant App");
    // (1280 - 640) / 2 = 320 and (1024 - 480) / 2 = 272. Other tests subtract this origin to get
    // client positions.
    EXPECT_EQ(script->clientArea(), (platform::window::ClientArea{320, 272, 640, 480})) << "centred in 1280 x 1024";
    EXPECT_FALSE(script->flags().visible);
    EXPECT_TRUE(System::Update());
    EXPECT_TRUE(script->flags().visible);
    EXPECT_TRUE(Window::IsFocused()) << "the first frame's window step sees the focus";
    EXPECT_TRUE(Window::HasFrame());
    EXPECT_FALSE(Window::IsSizeable());
    // Destroyed by hand, because the line about the unregistered class is written only now and the
    // log has to be read while engine still exists.
    engine.destroy();
    EXPECT_TRUE(engine.log.contains(LogLevel::Info, u"ウィンドウクラスの登録を解除しました。"));
}

TEST_F(WindowInEngineTest, TheCloseButtonEndsTheLoopAndTheWindowStays)
{
    queue(Of(InputEventKind::CloseRequested));
    EXPECT_FALSE(frame());
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Info, u"System::Update() : ExitEvent CloseButton"));
    // The close button only asks for the exit. The window has to last beyond the loop, so that the
    // program can still use it while it finishes.
    EXPECT_TRUE(SorvantEngine::GetWindow()->getHWND()->exists());
}

TEST_F(WindowInEngineTest, EscapeEndsTheLoopAndOtherKeysAndClicksDoNot)
{
    queue(KeyEvent(InputEventKind::KeyDown, 0x04, U'a'));
    queue(ButtonEvent(InputEventKind::MouseButtonDown, MouseButton::Left));
    EXPECT_TRUE(frame());
    // Escape is queued after a frame that passed, so the false below can come only from this key.
    queue(KeyEvent(InputEventKind::KeyDown, 0x29));
    EXPECT_FALSE(frame());
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Info, u"System::Update() : ExitEvent EscapeKey"));
}

TEST_F(WindowInEngineTest, KeysGoDownAreHeldAndGoUpFrameByFrame)
{
    queue(KeyEvent(InputEventKind::KeyDown, 0xE5));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(KeyRShift.wentDown());
    // One key event sets both the right Shift and the Shift that stands for either side; the left
    // one stays up.
    EXPECT_TRUE(KeyShift.wentDown());
    EXPECT_FALSE(KeyLShift.isHeld());
    ASSERT_TRUE(frame());
    EXPECT_TRUE(KeyShift.isHeld());
    EXPECT_FALSE(KeyShift.wentDown());
    queue(KeyEvent(InputEventKind::KeyUp, 0xE5));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(KeyShift.wentUp());

    // A key held when the focus goes reads as released.
    queue(KeyEvent(InputEventKind::KeyDown, 0x59));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(KeyNum1.isHeld());
    // The keypad's 1 and the 1 of the top row are separate keys.
    EXPECT_FALSE(Key1.isHeld());
    // No KeyUp is queued: the loss of focus alone has to release the key, or it would stay down
    // while another window gets the real release.
    queue(Of(InputEventKind::FocusLost));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(KeyNum1.wentUp());
    EXPECT_FALSE(Window::IsFocused());
}

TEST_F(WindowInEngineTest, PressesAndReleasesBetweenTwoFramesAreSeenFrameByFrame)
{
    // What each frame sees of the key and of the left button: D went down,
    // H held, U went up, - up.
    struct Case
    {
        const char* name;
        std::vector<std::vector<bool>> eventsBeforeFrames; // true: down, false: up
        std::string frames;
    };
    // A key changes at most once per frame, and further changes wait their turn. In the third case
    // the second frame gets up and down: it shows the U, the third frame the D, the fourth H, and
    // the last release U. A repeated down of a held key is dropped, so it does not delay the
    // release. The cases end with the key up, as the next one needs.
    const Case cases[] = {
        {"a press and release between frames", {{true, false}, {}, {}}, "DU-"},
        {"two clicks between frames", {{true, false, true, false}, {}, {}, {}, {}}, "DUDU-"},
        {"a release and new press of a held key", {{true}, {false, true}, {}, {}, {false}}, "DUDHU"},
        {"the repeat of a held key", {{true}, {true}, {true, false}}, "DHU"},
    };
    // Puts the cursor at (100, 50) in the client area, because a press outside it would not reach
    // the left button.
    m_script->setCursor({420, 322});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string seenKey;
        std::string seenButton;
        for (const std::vector<bool>& events : c.eventsBeforeFrames)
        {
            for (const bool down : events)
            {
                queue(KeyEvent(down ? InputEventKind::KeyDown : InputEventKind::KeyUp, 0x04));
                queue(ButtonEvent(down ? InputEventKind::MouseButtonDown : InputEventKind::MouseButtonUp,
                                  MouseButton::Left));
            }
            ASSERT_TRUE(frame());
            // The order of the tests matters: a key that has just gone down also reads as held, so
            // wentDown has to be asked first. The mouse button must show the same pattern as the
            // key.
            for (auto [key, seen] : {std::pair{KeyA, &seenKey}, std::pair{MouseL, &seenButton}})
            {
                *seen += key.wentDown() ? 'D' : key.wentUp() ? 'U' : key.isHeld() ? 'H' : '-';
            }
        }
        EXPECT_EQ(seenKey, c.frames);
        EXPECT_EQ(seenButton, c.frames);
    }
}

TEST_F(WindowInEngineTest, TypedCharactersShowUpInExactlyOneFrameInOrder)
{
    queue(TextEvent("a"));
    // Backspace sends no text event, so its character comes from the key event and must keep its
    // place between the two texts.
    queue(KeyEvent(InputEventKind::KeyDown, 0x2A));
    // Three UTF-8 bytes that make up the single UTF-16 unit U+3042.
    queue(TextEvent("\xE3\x81\x82"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(Input::TypedChars(), u"a\b\u3042");
    ASSERT_TRUE(frame());
    EXPECT_EQ(Input::TypedChars(), u"");
}

TEST_F(WindowInEngineTest, TheMouseFollowsTheCursorInTheClientArea)
{
    // The client area sits at (320, 272).
    m_script->setCursor({420, 322});
    queue(ButtonEvent(InputEventKind::MouseButtonDown, MouseButton::Left));
    ASSERT_TRUE(frame());
    // 420 - 320 = 100 and 322 - 272 = 50.
    EXPECT_EQ(Mouse::Pos(), (Point{100, 50}));
    EXPECT_TRUE(Mouse::InClientArea());
    EXPECT_TRUE(MouseL.wentDown());

    m_script->setCursor({430, 302});
    ASSERT_TRUE(frame());
    // The cursor is now at (430 - 320, 302 - 272) = (110, 30), so it moved by (10, -20) since the
    // last frame.
    EXPECT_EQ(Mouse::Delta(), (Point{10, -20}));
    EXPECT_TRUE(MouseL.isHeld());

    SorvantEngine::GetInput()->pushTransform(Mat3x2{2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f});
    // (110, 30) divided by the scale of 2, with no frame in between.
    EXPECT_EQ(Mouse::Pos(), (Point{55, 15})) << "a transform applies at once";
    Mouse::SetTransform(Mat3x2::Identity());

    InputEvent wheel = Of(InputEventKind::MouseWheel);
    // The sign is turned around on the way: two events of -1 add up to +2 in Mouse::Wheel().
    wheel.wheelY = -1;
    queue(wheel);
    queue(wheel);
    ASSERT_TRUE(frame());
    EXPECT_EQ(Mouse::Wheel(), 2) << "two notches toward the user";
}

TEST_F(WindowInEngineTest, APressThatBeginsOutsideTheClientAreaIsNotSeen)
{
    // Left of and above the client area, which begins at (320, 272).
    m_script->setCursor({10, 10});
    queue(ButtonEvent(InputEventKind::MouseButtonDown, MouseButton::Right));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(Mouse::InClientArea());
    EXPECT_FALSE(MouseR.isHeld());
    // Still held when the cursor comes in: it goes down then.
    m_script->setCursor({400, 400});
    ASSERT_TRUE(frame());
    // The press is held back rather than lost, and shows as a fresh one without a second button
    // event.
    EXPECT_TRUE(MouseR.wentDown());
}

TEST_F(WindowInEngineTest, ThePrimaryTouchDrivesTheCursorAndActsAsTheLeftButton)
{
    InputEvent finger = Of(InputEventKind::FingerDown);
    finger.fingerId = 5;
    // Finger positions are fractions of the client area: 0.5 of 640 x 480 gives (320, 240).
    finger.fingerX = 0.5f;
    finger.fingerY = 0.5f;
    queue(finger);
    ASSERT_TRUE(frame());
    EXPECT_EQ(Mouse::Pos(), (Point{320, 240}));
    EXPECT_TRUE(MouseL.isHeld());
    ASSERT_EQ(SorvantEngine::GetInput()->getMouse().touches.size(), 1u);

    // The same finger ID lifts, which ends the primary contact and with it the left button's
    // press.
    finger.kind = InputEventKind::FingerUp;
    queue(finger);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(MouseL.isHeld());
}

TEST_F(WindowInEngineTest, AResizeIsReportedAtOnceAndReachesTheWindowSystem)
{
    // The last argument asks for centring: (1280 - 1024) / 2 = 128 and (1024 - 768) / 2 = 128. The
    // size can be read at once, while the position is checked after a frame.
    Window::Resize(1024, 768, true);
    EXPECT_EQ(Window::ClientRect(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(Window::Center(), (Point{512, 384}));
    ASSERT_TRUE(frame());
    EXPECT_EQ(m_script->clientArea(), (platform::window::ClientArea{128, 128, 1024, 768}));
    EXPECT_EQ(Window::GetState().windowPos, (Point{128, 128}));

    // Taken after the first resize, so the check below sees only the calls that the next two add.
    const int sizeCalls = m_script->calls().setClientSize;
    Window::Resize(1024, 768, false);
    Window::Resize(0, 600, false);
    EXPECT_EQ(m_script->calls().setClientSize, sizeCalls) << "same size or a side below 1 changes nothing";

    Window::Resize(1025, 769, false);
    // Odd sizes are halved with integer division: 1025 / 2 = 512 and 769 / 2 = 384.
    EXPECT_EQ(Window::Center(), (Point{512, 384}));
}

TEST_F(WindowInEngineTest, TheTitleChangesOnlyWhenItDiffers)
{
    Window::SetTitle(u"Fumenta - 譜面.txt");
    Window::SetTitle(u"Fumenta - 譜面.txt");
    // The second call finds the title unchanged and does not reach the window system.
    EXPECT_EQ(m_script->calls().setTitle, 1);
    EXPECT_EQ(m_script->title(), "Fumenta - 譜面.txt");
    EXPECT_EQ(Window::GetTitle(), u"Fumenta - 譜面.txt");
}

TEST_F(WindowInEngineTest, CallsFromAnotherThreadWaitForTheUIThread)
{
    // Atomic, because the application thread writes it while this thread reads it.
    std::atomic<bool> returned{false};
    std::thread application(
        [&]
        {
            Window::SetTitle(u"from the application thread");
            returned = true;
        });
    // Once its request is posted, the call can only return when this, the
    // UI thread, serves it.
    while (SorvantEngine::GetNotifier()->pendingKind() == UIRequestKind::None)
    {
        std::this_thread::yield();
    }
    // Cannot race: the request is pending, and this thread, which alone can serve it, has not done
    // so yet.
    EXPECT_FALSE(returned) << "the call waits for the UI thread's turn";
    EXPECT_EQ(m_script->title(), "Sorvant App");
    // Has to go on until the call has returned. Joining earlier would leave both threads waiting
    // for each other.
    while (!returned)
    {
        ServeUIRequest();
        SorvantEngine::GetWindow()->processMessages(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    application.join();
    EXPECT_EQ(m_script->title(), "from the application thread");
}

TEST_F(WindowInEngineTest, AMaximiseOfAFixedFrameWindowIsRefusedWithOneLine)
{
    SorvantEngine::GetWindow()->maximize();
    // The second refusal has to be silent, so that a program asking in every frame does not fill
    // the log.
    SorvantEngine::GetWindow()->maximize();
    int lines = 0;
    for (const test::LoggedLine& line : m_engine.log.lines())
    {
        lines += line.text.includes(u"WindowType::Sizeable") ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(Window::IsMaximized());
}

TEST_F(WindowInEngineTest, MinimisingAndRestoringKeepsTheClientSize)
{
    SorvantEngine::GetWindow()->minimize();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(Window::GetState().minimized);
    SorvantEngine::GetWindow()->restore();
    ASSERT_TRUE(frame());
    EXPECT_FALSE(Window::GetState().minimized);
    // The minimised state must not change the reported size, so code that lays things out by it
    // needs no special case.
    EXPECT_EQ(Window::Size(), (Size{640, 480}));
}

TEST_F(WindowInEngineTest, APluggedGamepadIsSeenAfterTheDeviceChange)
{
    test::FakeJoysticks::Device pad;
    pad.caps.productName = "Pad";
    // Bit 0, which is gamepad button 0.
    pad.position.buttons = 1;
    m_joysticks->devices[0] = pad;
    ASSERT_TRUE(frame());
    // Plugging in alone is not noticed; the slots are looked at again only after a DevicesChanged
    // event.
    EXPECT_FALSE(SorvantEngine::GetInput()->getGamepads()[0].connected);
    queue(Of(InputEventKind::DevicesChanged));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(SorvantEngine::GetInput()->getGamepads()[0].connected);
    // The button was already down when the pad appeared. As the slot had no earlier state, this
    // first frame reads it as a new press.
    EXPECT_TRUE((Key{Key::Gamepad, 0, 0}.wentDown()));
}

TEST_F(WindowInEngineTest, ShutdownDestroysTheWindowAndEndsThePump)
{
    SorvantEngine::GetSystem()->beginShutdown();
    // Returns false once the pump has ended. The pump has to run before the check below, which
    // expects the window to be gone.
    EXPECT_FALSE(SorvantEngine::GetWindow()->processMessages(1)) << "the quit message";
    EXPECT_FALSE(SorvantEngine::GetWindow()->getHWND()->exists());
}

TEST_F(WindowInEngineTest, TheIconIsTheImageAt32By32WithStraightAlpha)
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    EXPECT_FALSE(window->setIcon(Image()));
    // An empty image is turned away before the window system is asked.
    EXPECT_EQ(m_script->calls().setIcon, 0);

    EXPECT_TRUE(window->setIcon(Image(64, 64, Color(200, 100, 50, 128))));
    const std::vector<uint8> icon = m_script->icon();
    EXPECT_EQ(m_script->iconWidth(), 32);
    ASSERT_EQ(icon.size(), 32u * 32u * 4u);
    // The 64 x 64 image has been scaled to 32 x 32 with four bytes per pixel. The colour keeps its
    // full 200, 100, 50 beside the alpha of 128; multiplied by the alpha it would be about half
    // that.
    EXPECT_EQ((std::vector<uint8>(icon.begin(), icon.begin() + 4)), (std::vector<uint8>{200, 100, 50, 128}));

    // The window system's refusal has to come back as false and leave a line in the log.
    m_script->setIconSucceeds(false);
    EXPECT_FALSE(window->setIcon(Image(8, 8, Color(1, 2, 3))));
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Error, u"アイコンの作成に失敗しました。"));
}

TEST(WindowStart, FailsWithItsLineWithoutAWindowSystemOrWithoutAWindow)
{
    struct Case
    {
        bool starts;
        bool creates;
        const char16_t* line;
    };
    for (const Case& c : {Case{false, true, u"ウィンドウクラスの登録に失敗しました。"},
                          Case{true, false, u"ウィンドウの作成時にエラーが発生しました。"}})
    {
        // A new capture for each case, so lines from the case before cannot satisfy the checks.
        test::LogCapture log;
        auto backend = std::make_unique<platform::window::ScriptedWindowBackend>();
        // The script is set up before the move, after which backend no longer holds it.
        backend->setStartSucceeds(c.starts);
        backend->setCreateSucceeds(c.creates);
        CWindow window(std::move(backend));
        EXPECT_FALSE(window.init());
        EXPECT_TRUE(log.contains(LogLevel::Error, c.line));
        // The window system's own reason is logged only when the start is refused, not when just
        // the creation of the window fails.
        EXPECT_EQ(log.contains(LogLevel::Error, u"ウィンドウシステムを開始できません: the script refuses the start"),
                  !c.starts);
        EXPECT_EQ(window.getHWND(), nullptr);
        // Must also work after a failed init(), when there is no window to destroy.
        window.destroy();
        EXPECT_FALSE(window.processMessages(1)) << "destroying no window still ends the pump";
    }
}

} // namespace
