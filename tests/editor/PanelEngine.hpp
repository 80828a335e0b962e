#pragma once
// An engine for the editor's panels, commands and frame: the real GUI,
// input hub and window on the scripted window system, the real graphics on
// the recording device, the font component on FreeType with the built-in
// faces, message boxes answered by the scripted dialogs, and the sound
// component on our mixer with a manual sink (songs never move by
// themselves). The window is 1024 x 768 as the editor's Main makes it, and
// the GUI component keeps each panel's data where the test can read it.

#include "app/editor/Editor.hpp"
#include "app/editor/EditorAssets.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/core/MillisecondClock.hpp"
#include "engine/gui/CGUI.hpp"
#include "engine/gui/GUIData.hpp"
#include "engine/window/Window.hpp"
#include "platform/fonts/FontBackend.hpp"
#include "tests/support/ManualSoundPlatform.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace sorv::test {

// The GUI component, remembering the data of every GUI it makes.
class PanelGUI final : public CGUI
{
public:
    std::shared_ptr<GUIData> makeData() override
    {
        std::shared_ptr<GUIData> made = CGUI::makeData();
        guis.push_back(made);
        return made;
    }

    std::vector<std::shared_ptr<GUIData>> guis;
};

class PanelEngine
{
public:
    PanelEngine() : m_folder(NewScratchFolder()), m_directory(std::make_unique<WorkingDirectoryScope>(m_folder))
    {
        MillisecondClock::Hold(0);
        test.useReal<ISorvantInput>();
        test.factories.set<ISorvantGUI>([this] { return gui = new PanelGUI(); });
        test.useReal<ISorvantGraphics>();
        test.backends.fonts = [] { return platform::fonts::MakeFreeTypeBackend(true); };
        test.useReal<ISorvantFont>();
        test.useReal<ISorvantMessageBox>();
        test.backends.sound = [this] { return ManualSoundPlatform(sink); };
        test.useReal<ISorvantSound>();
    }
    ~PanelEngine()
    {
        editor.reset();
        test.destroy();
        m_directory.reset();
        MillisecondClock::Release();
    }

    // Starts the engine with its window at the editor's size, registers the
    // editor's assets and builds the editor; false when it did not start.
    bool start()
    {
        if (!test.startWithWindow())
        {
            return false;
        }
        Window::Resize(1024, 768, true);
        if (!frame())
        {
            return false;
        }
        fumenta::RegisterEditorAssets();
        editor = std::make_unique<fumenta::Editor>();
        return true;
    }

    // One frame of the engine (the GUI pass sees the previous frame's
    // input), then the editor's update, which sees this frame's.
    bool frame() { return test.frame(); }
    void updateFrame()
    {
        ASSERT_TRUE(frame());
        editor->update();
    }

    // The last two GUIs made, by the editor: the tool panel, then the header
    // panel.
    GUIData& toolData() const { return *gui->guis.at(gui->guis.size() - 2); }
    GUIData& headerData() const { return *gui->guis.back(); }

    // Client pixels to the scripted screen.
    void cursorAt(double x, double y)
    {
        const platform::window::ClientArea area = test.script->clientArea();
        test.script->setCursor({area.x + int32(x), area.y + int32(y)});
    }
    void button(platform::window::MouseButton which, bool down)
    {
        platform::window::InputEvent event;
        event.kind =
            down ? platform::window::InputEventKind::MouseButtonDown : platform::window::InputEventKind::MouseButtonUp;
        event.button = which;
        test.script->queue(event);
    }
    // A key by its USB HID usage: 0x04 A, 0x07 D, 0x16 S, 0x1A W, 0x2C Space,
    // 0x3E F5, 0xE0 left Control, 0xE1 left Shift, 0x1E.. digits 1..
    void key(uint16 usage, bool down)
    {
        platform::window::InputEvent event;
        event.kind = down ? platform::window::InputEventKind::KeyDown : platform::window::InputEventKind::KeyUp;
        event.scanCode = usage;
        test.script->queue(event);
    }
    // Notches toward the user (one event each): positive moves the song back.
    void wheel(int32 towardUser)
    {
        platform::window::InputEvent event;
        event.kind = platform::window::InputEventKind::MouseWheel;
        event.wheelY = towardUser > 0 ? -1 : 1;
        for (int32 i = 0; i < std::abs(towardUser); ++i)
        {
            test.script->queue(event);
        }
    }

    // A press and a release on a point of the window, run until the GUI has
    // seen the release; the next editor update reads the click.
    void clickAt(double x, double y)
    {
        cursorAt(x, y);
        button(platform::window::MouseButton::Left, true);
        ASSERT_TRUE(frame());
        ASSERT_TRUE(frame());
        button(platform::window::MouseButton::Left, false);
        ASSERT_TRUE(frame());
        ASSERT_TRUE(frame());
    }

    // A song of the given length in the test's folder, made the editor's.
    void useSong(double seconds)
    {
        const uint32 rate = 8000;
        Wave wave(uint32(seconds * rate), rate);
        const std::filesystem::path path = m_folder / "song.wav";
        ASSERT_TRUE(wave.save(FromUTF8(path.string())));
        editor->song = Sound(FromUTF8(path.string()), LoopRange(false));
        ASSERT_NEAR(editor->song.lengthSeconds(), seconds, 1e-3);
    }

    std::filesystem::path folder() const { return m_folder; }

    TestEngine test;
    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(44100);
    PanelGUI* gui = nullptr;
    std::unique_ptr<fumenta::Editor> editor;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<WorkingDirectoryScope> m_directory;
};

} // namespace sorv::test
