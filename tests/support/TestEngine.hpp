#pragma once
// An engine for tests: the program's own component list (DefaultComponents)
// on headless back ends (the scripted window system, the recording GPU, no
// devices, an in-memory clipboard, scripted dialogs, a recording MIDI
// output and a fake speech synthesiser), with recording fakes
// in place of the components that start-up, the frame and the UI loop call.
// Logged lines go to `log`. Before create(), set a factory to substitute a
// fake of your own, call useReal to take the program's component instead of
// the fake, or change a back end: the components ask for theirs when they
// are made.

#include "engine/audio/CFFT.hpp"
#include "engine/audio/CMP3.hpp"
#include "engine/core/System.hpp"
#include "engine/sensors/CKinectV1.hpp"
#include "engine/sensors/CKinectV2.hpp"
#include "engine/startup/CSystem.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/window/CClipboard.hpp"
#include "engine/window/CCursor.hpp"
#include "engine/window/CDialog.hpp"
#include "engine/window/CDragdrop.hpp"
#include "engine/window/CIME.hpp"
#include "engine/window/CInput.hpp"
#include "platform/dialogs/ScriptedDialogs.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/midi/RecordingMidiOutput.hpp"
#include "platform/window/FakeClipboard.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/FakeComponents.hpp"
#include "tests/support/FakeSpeechEngine.hpp"
#include "tests/support/LogCapture.hpp"

#include <memory>

namespace sorv::test {

class TestEngine
{
public:
    TestEngine()
    {
        backends.window = [this]
        {
            auto backend = std::make_unique<platform::window::ScriptedWindowBackend>();
            script = backend.get();
            return backend;
        };
        backends.inputDevices = [] { return InputDevices{}; };
        backends.clipboard = [] { return std::make_unique<platform::window::FakeClipboard>(); };
        backends.graphics = [this] { return GraphicsPlatform{gpu, platform::gpu::NativeWindow{}}; };
        backends.dialogs = [this]() -> platform::dialogs::DialogBackend& { return dialogs; };
        backends.fonts = [this] { return std::make_unique<platform::fonts::FakeFontBackend>(fontFace); };
        backends.midiOutput = [] { return std::make_unique<platform::midi::RecordingMidiOutput>(); };
        backends.speechEngine = [this] { return std::make_unique<FakeSpeechEngine>(speech); };
        ComponentBackends current;
        current.window = [this] { return backends.window(); };
        current.inputDevices = [this] { return backends.inputDevices(); };
        current.clipboard = [this] { return backends.clipboard(); };
        current.graphics = [this] { return backends.graphics(); };
        current.dialogs = [this]() -> platform::dialogs::DialogBackend& { return backends.dialogs(); };
        current.fonts = [this] { return backends.fonts(); };
        current.soundVersion28 = [this] { return backends.soundVersion28(); };
        current.sound = [this] { return backends.sound(); };
        current.midiOutput = [this] { return backends.midiOutput(); };
        current.speechEngine = [this] { return backends.speechEngine(); };
        current.kinectV1 = [this] { return backends.kinectV1 ? backends.kinectV1() : nullptr; };
        current.kinectV2 = [this] { return backends.kinectV2 ? backends.kinectV2() : nullptr; };
        current.eyeTracker = [this] { return backends.eyeTracker ? backends.eyeTracker() : nullptr; };
        current.preferSoftwareRenderer = [this] { journal.call("PreferSoftwareRenderer"); };
        current.startedAgainForSoftwareRenderer = [this]
        { return backends.startedAgainForSoftwareRenderer && backends.startedAgainForSoftwareRenderer(); };
        m_program = DefaultComponents(current);
        factories = m_program;

        FakeJournal& j = journal;
        factories.set<ISorvantConfig>([&j] { return new RecordedConfig(j); });
        factories.set<ISorvantLogger>([&j] { return new FakeLogger(j); });
        factories.set<ISorvantSplash>([&j] { return new FakeSplash(j); });
        factories.set<ISorvantFileMonitor>([&j] { return new FakeFileMonitor(j); });
        factories.set<ISorvantSIMD>([&j] { return new RecordedSIMD(j); });
        factories.set<ISorvantGDIPlus>([&j] { return new FakeInit<CGDIPlus>(j, "GDIPlus"); });
        factories.set<ISorvantMF>([&j] { return new FakeInit<CMF>(j, "MF"); });
        factories.set<ISorvantMP3>([&j] { return new FakeInit<CMP3>(j, "MP3"); });
        factories.set<ISorvantFFT>([&j] { return new FakeInit<CFFT>(j, "FFT"); });
        factories.set<ISorvantWindow>([this] { return new FakeWindow(journal, backends.window()); });
        factories.set<ISorvantMessageBox>([&j] { return new FakeMessageBox(j); });
        factories.set<ISorvantClipboard>(
            [this] { return new FakeInit<CClipboard>(journal, "Clipboard", backends.clipboard()); });
        factories.set<ISorvantDragdrop>([&j] { return new FakeInit<CDragdrop>(j, "Dragdrop"); });
        factories.set<ISorvantDialog>([this] { return new FakeInit<CDialog>(journal, "Dialog", dialogs); });
        factories.set<ISorvantProfiler>([this] { return profiler = new RecordedProfiler(journal); });
        factories.set<ISorvantIME>([&j] { return new FakeInit<CIME>(j, "IME"); });
        factories.set<ISorvantInput>([&j] { return new FakeInit<CInput>(j, "Input", InputDevices{}); });
        factories.set<ISorvantKinectV1>([&j] { return new FakeInit<CKinectV1>(j, "KinectV1"); });
        factories.set<ISorvantKinectV2>([&j] { return new FakeInit<CKinectV2>(j, "KinectV2"); });
        factories.set<ISorvantSound>([&j] { return new FakeSound(j); });
        factories.set<ISorvantMediaPlayer>([this] { return mediaPlayer = new FakeMediaPlayer(journal); });
        factories.set<ISorvantGraphics>([&j] { return new FakeGraphics(j); });
        factories.set<ISorvantFont>([this] { return new RecordedFont(journal, fontFace); });
        factories.set<ISorvantGUI>([&j] { return new FakeGUI(j); });
        factories.set<ISorvantCursor>([&j] { return new FakeInit<CCursor>(j, "Cursor"); });
        factories.set<ISorvantEffect>([&j] { return new FakeInit<CEffect>(j, "Effect"); });
        factories.set<ISorvantAddon>([&j] { return new FakeAddon(j); });
    }

    // The program's component for the slot, on the test back ends, in
    // place of the fake.
    template <class Interface> void useReal() { factories.copy(SlotOf<Interface>::value, m_program); }

    // Builds the engine from the factories.
    SorvantEngine& create()
    {
        engine = std::make_unique<SorvantEngine>(factories);
        return *engine;
    }
    // Builds the engine and starts it as the process start does (logger,
    // then the system component); false when a start failed.
    bool start()
    {
        create();
        return SorvantEngine::GetLogger()->init() && SorvantEngine::GetSystem()->init();
    }
    // Starts with the program's window on the scripted window system and
    // runs the first frame, which shows the window; it takes the focus.
    bool startWithWindow()
    {
        useReal<ISorvantWindow>();
        return start() && frame();
    }
    // One turn of the UI loop, then one frame.
    bool frame()
    {
        SorvantEngine::GetWindow()->processMessages(100);
        return System::Update();
    }
    void destroy() { engine.reset(); }

    // Declared first: it outlives the engine and sees its last lines.
    LogCapture log;
    FakeJournal journal;
    // The face every font of the engine is made on.
    std::shared_ptr<platform::fonts::FakeFontState> fontFace = std::make_shared<platform::fonts::FakeFontState>();
    // What the dialog component shows, and its answers.
    platform::dialogs::ScriptedDialogs dialogs;
    // What the fake speech synthesiser is asked and answers.
    std::shared_ptr<FakeSpeechState> speech = std::make_shared<FakeSpeechState>();
    // What the graphics component draws with when it is the real one; it
    // outlives the engine.
    std::shared_ptr<platform::gpu::RecordingBackend> gpu = std::make_shared<platform::gpu::RecordingBackend>();
    ComponentBackends backends;
    ComponentFactories factories;
    // Set when the engine creates them; gone with the engine.
    platform::window::ScriptedWindowBackend* script = nullptr;
    RecordedProfiler* profiler = nullptr;
    FakeMediaPlayer* mediaPlayer = nullptr;
    std::unique_ptr<SorvantEngine> engine;

private:
    ComponentFactories m_program;
};

} // namespace sorv::test
