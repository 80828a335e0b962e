// Dropped files, the cursor's shape and position and the IME's composition
// point, inside an engine on the scripted window system.
#include "engine/core/FileSystem.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/renderer2d/TexturePicture.hpp"
#include "engine/window/CCursor.hpp"
#include "engine/window/CDragdrop.hpp"
#include "engine/window/CIME.hpp"
#include "engine/window/CWindow.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/CapturingRenderer2D.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::window::CursorShape;
using platform::window::InputEvent;
using platform::window::InputEventKind;

namespace {

InputEvent Event(InputEventKind kind, const std::string& text = "", int32 x = 0, int32 y = 0)
{
    InputEvent event;
    event.kind = kind;
    event.text = text;
    event.x = x;
    event.y = y;
    return event;
}

// Runs the real drop, cursor and IME components on a scripted window. Events queued in the script
// reach them either through processMessages alone, as in drop and moveMouse, or through a whole
// frame when a test also needs drawing or a refreshed window state.
class DropCursorIMETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real components have to be chosen before startWithWindow, because that is when the
        // engine sets itself up from the registered factories.
        m_engine.useReal<ISorvantDragdrop>();
        m_engine.useReal<ISorvantCursor>();
        m_engine.useReal<ISorvantIME>();
        // The factory also remembers the renderer it makes, so a test can read the captured
        // rectangles. The pointer is usable only while the engine lives.
        m_engine.factories.set<ISorvantRenderer2D>([this] { return m_renderer = new test::CapturingRenderer2D(); });
        ASSERT_TRUE(m_engine.startWithWindow());
        m_script = m_engine.script;
    }

    bool frame() { return m_engine.frame(); }

    // A drop of the files ending at the client point (the client area's
    // top-left is at 320, 272 on the scripted display).
    void drop(const std::vector<std::string>& files, int32 x, int32 y)
    {
        // The window system reports one event for each file and closes the group with
        // DropComplete, which alone carries the position.
        for (const std::string& file : files)
        {
            m_script->queue(Event(InputEventKind::DropFile, file));
        }
        // Drop positions are given in display coordinates, hence the offset of the client area. A
        // drop at client (10, 20) is queued as (330, 292).
        m_script->queue(Event(InputEventKind::DropComplete, "", 320 + x, 272 + y));
        SorvantEngine::GetWindow()->processMessages(100);
    }

    void moveMouse(int32 x, int32 y)
    {
        // Motion events are already in client coordinates, so no offset is added here, unlike in
        // drop.
        m_script->queue(Event(InputEventKind::MouseMotion, "", x, y));
        SorvantEngine::GetWindow()->processMessages(100);
    }

    ISorvantDragdrop& dragdrop() { return *SorvantEngine::GetDragdrop(); }
    ISorvantCursor& cursor() { return *SorvantEngine::GetCursor(); }

    test::TestEngine m_engine;
    platform::window::ScriptedWindowBackend* m_script = nullptr;
    test::CapturingRenderer2D* m_renderer = nullptr;
};

TEST_F(DropCursorIMETest, TwoDropsBeforeTheApplicationLooksGiveOneListInDropOrder)
{
    EXPECT_FALSE(dragdrop().hasItems());
    drop({"/tmp/a.txt", "charts/b.txt"}, 10, 20);
    drop({"/tmp/c d/譜面.txt"}, 30, 40);
    EXPECT_TRUE(dragdrop().hasItems());
    // Files of several drops add up, but only the position of the latest drop is kept.
    EXPECT_EQ(dragdrop().dropPos(), (Point{30, 40}));
    // The relative name comes out absolute. Taking the list also empties it, as the two checks
    // below show.
    EXPECT_EQ(dragdrop().retrieveFilePaths(),
              (Array<FilePath>{u"/tmp/a.txt", FileSystem::FullPath(u"charts/b.txt"), u"/tmp/c d/譜面.txt"}));
    EXPECT_FALSE(dragdrop().hasItems());
    EXPECT_TRUE(dragdrop().retrieveFilePaths().empty());
}

TEST_F(DropCursorIMETest, DropAddressesNameLocalFilesAndAPathWithANulIsRefusedWithALine)
{
    struct Case
    {
        const char* item;
        const char16_t* path; // nullptr: refused with the line
        const char16_t* line;
    };
    // The scheme and the host localhost match in any case, and percent codes are decoded as UTF-8
    // bytes, so %E8%AD%9C becomes one character. A percent sign without two hex digits stays as it
    // is. A plain path is no address, so its %20 is left alone. A decoded NUL would end the path
    // early for C functions, which is why that address is refused instead of shortened.
    const Case cases[] = {
        {"file:///tmp/a%20b.txt", u"/tmp/a b.txt", nullptr},
        {"file://localhost/tmp/c.txt", u"/tmp/c.txt", nullptr},
        {"FILE://LocalHost/tmp/%E8%AD%9C.txt", u"/tmp/譜.txt", nullptr},
        {"file:/tmp/d.txt", u"/tmp/d.txt", nullptr},
        {"file:///tmp/100%.txt", u"/tmp/100%.txt", nullptr},
        {"/tmp/e%20f.txt", u"/tmp/e%20f.txt", nullptr},
        {"file:///tmp/g.txt%00.png", nullptr,
         u"ドロップされたアドレス file:///tmp/g.txt%00.png のパスには NUL 文字が含まれるため受け取りません。"},
        {"file://fileserver/tmp/h.txt", nullptr,
         u"ドロップされたアドレス file://fileserver/tmp/h.txt は別のホストのファイルを指すため受け取りません。"},
        {"file://localhost", nullptr,
         u"ドロップされたアドレス file://localhost はファイルを指していないため受け取りません。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        drop({c.item}, 1, 1);
        // Taking the paths empties the list, so every case starts without the files of the one
        // before.
        const Array<FilePath> taken = dragdrop().retrieveFilePaths();
        if (c.path)
        {
            EXPECT_EQ(taken, Array<FilePath>{c.path});
        }
        else
        {
            EXPECT_TRUE(taken.empty());
            EXPECT_TRUE(m_engine.log.contains(LogLevel::Warning, c.line));
        }
    }
}

TEST_F(DropCursorIMETest, SwitchingDropsOffDropsTheWaitingFilesAndTellsTheWindowOnce)
{
    // This drop arrives while drops are still accepted, so there is a waiting file for the
    // switch-off to throw away.
    drop({"/tmp/a.txt"}, 1, 1);
    dragdrop().acceptFiles(false);
    EXPECT_FALSE(dragdrop().isAccepting());
    EXPECT_FALSE(dragdrop().hasItems());
    dragdrop().acceptFiles(false);
    EXPECT_EQ(m_script->calls().setAcceptsDrops, 1) << "a second switch-off changes nothing";
    EXPECT_FALSE(m_script->calls().acceptsDrops);
    dragdrop().acceptFiles(true);
    EXPECT_TRUE(m_script->calls().acceptsDrops);
    drop({"/tmp/b.txt"}, 1, 1);
    // Clearing throws the waiting file away without handing it to the application.
    dragdrop().clear();
    EXPECT_FALSE(dragdrop().hasItems());
}

TEST_F(DropCursorIMETest, TheCursorTakesItsShapeWhenItMovesOverTheClientArea)
{
    struct Case
    {
        CursorStyle style;
        CursorShape shape;
    };
    // A custom style hides the system's cursor, since its picture is drawn by the renderer
    // instead. The value 9 names no style and hides the cursor too, yet getStyle still returns it
    // unchanged.
    for (const Case& c :
         {Case{CursorStyle::Hand, CursorShape::Hand}, Case{CursorStyle::Custom, CursorShape::Hidden},
          Case{static_cast<CursorStyle>(9), CursorShape::Hidden}, Case{CursorStyle::Arrow, CursorShape::Arrow}})
    {
        cursor().setStyle({c.style, {}, {8, 8}});
        EXPECT_EQ(cursor().getStyle(), (CursorSetting{c.style, {}, {8, 8}}));
        // The shape is read only after a motion event over the client area, because that is when
        // the stored style is handed to the window.
        moveMouse(100, 100);
        EXPECT_EQ(m_script->calls().cursorShape, c.shape) << int(c.style);
    }
    // The number of calls so far is the baseline: the style is changed again, but a move to x = -5
    // lies left of the client area and must not add another call.
    const int applied = m_script->calls().setCursorShape;
    cursor().setStyle({CursorStyle::Hand, {}, {}});
    moveMouse(-5, 100);
    EXPECT_EQ(m_script->calls().setCursorShape, applied) << "outside the client area the system's frame decides";
}

TEST_F(DropCursorIMETest, ACustomCursorIsDrawnWithItsHotSpotOnTheMousePosition)
{
    // The picture covers only part of its texture and is 32 x 16 in size, so the checks below can
    // tell a lost region or size from a correct one.
    const Picture picture = PictureOf({Texture(), 0.25f, 0.0f, 0.75f, 0.5f, 32, 16});
    cursor().setStyle({CursorStyle::Hand, picture, {8, 8}});
    // The script takes display coordinates, so client (100, 100) is given with the client area's
    // offset added.
    m_script->setCursor({320 + 100, 272 + 100}); // client (100, 100)
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_TRUE(m_renderer->texturedRects.empty()) << "only the custom style draws its picture";

    cursor().setStyle({CursorStyle::Custom, picture, {8, 8}});
    ASSERT_TRUE(frame());
    ASSERT_EQ(m_renderer->texturedRects.size(), 1u);
    const auto& drawn = m_renderer->texturedRects[0];
    // The hot spot is taken off the mouse position: 100 - 8 = 92 for left and top. The picture's
    // size then gives 92 + 32 = 124 on the right and 92 + 16 = 108 at the bottom.
    EXPECT_EQ(drawn.rect.left, 92.0f);
    EXPECT_EQ(drawn.rect.top, 92.0f);
    EXPECT_EQ(drawn.rect.right, 124.0f);
    EXPECT_EQ(drawn.rect.bottom, 108.0f);
    EXPECT_EQ(drawn.uv.left, 0.25f);
    EXPECT_EQ(drawn.uv.right, 0.75f);
    EXPECT_EQ(drawn.uv.bottom, 0.5f);
    EXPECT_EQ(drawn.color, (Color{255, 255, 255, 255}));
}

TEST_F(DropCursorIMETest, TheCursorMovesOnlyWhileTheWindowHasTheFocus)
{
    cursor().setPos({12, 34});
    // The loss of focus takes effect only once the frame has processed the event. The first setPos
    // was made with the focus and is the single warp expected below; the second is dropped, not
    // kept for later.
    m_script->queue(Event(InputEventKind::FocusLost));
    ASSERT_TRUE(frame());
    cursor().setPos({56, 78});
    EXPECT_EQ(m_script->calls().warps, (std::vector<platform::window::ScreenPoint>{{12, 34}}));
}

TEST_F(DropCursorIMETest, ACompositionStartsAtTheStoredPointOncePerComposition)
{
    ISorvantIME& ime = *SorvantEngine::GetIME();
    // Setting the point only stores it, and negative coordinates are kept as they are. The window
    // hears of it when a composition begins.
    ime.setCompositionPos({200, -3});
    EXPECT_EQ(ime.getCompositionPos(), (Point{200, -3}));
    m_script->queue(Event(InputEventKind::TextEditing, "ふ"));
    m_script->queue(Event(InputEventKind::TextEditing, "ふめ"));
    SorvantEngine::GetWindow()->processMessages(100);
    // Both editing events belong to the same composition, so only the first one places the text
    // area.
    EXPECT_EQ(m_script->calls().setTextInputArea, 1);
    EXPECT_EQ(m_script->calls().textInputArea, (platform::window::ClientArea{200, -3, 1, 24}));

    ime.setCompositionPos({5, 6});
    // The committed text ends the running composition, so the editing event after it begins a new
    // one, which picks up the point (5, 6) stored in between.
    m_script->queue(Event(InputEventKind::TextInput, "譜面"));
    m_script->queue(Event(InputEventKind::TextEditing, "か"));
    SorvantEngine::GetWindow()->processMessages(100);
    EXPECT_EQ(m_script->calls().setTextInputArea, 2) << "committed text ended the first composition";
    EXPECT_EQ(m_script->calls().textInputArea, (platform::window::ClientArea{5, 6, 1, 24}));
}

} // namespace
