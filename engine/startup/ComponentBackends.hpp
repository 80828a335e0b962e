#pragma once
// What the components that talk to the outside world run on: the desktop's
// devices in the program, headless stand-ins in tests. The components
// receive these from the hub and choose none themselves.

#include "engine/audio/SoundPlatform.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/midi/CMidi.hpp"
#include "engine/speech/CSpeech.hpp"
#include "engine/text/CFont.hpp"
#include "engine/window/CInput.hpp"
#include "platform/devices/EyeXClient.hpp"
#include "platform/devices/KinectV1Runtime.hpp"
#include "platform/devices/KinectV2Runtime.hpp"
#include "platform/dialogs/DialogBackend.hpp"
#include "platform/gpu/ShaderTranslator.hpp"
#include "platform/midi/SequencerOutput.hpp"
#include "platform/speech/EspeakEngine.hpp"
#include "platform/window/ClipboardBackend.hpp"
#include "platform/window/WindowBackend.hpp"

#include <functional>
#include <memory>

namespace sorv {

struct ComponentBackends
{
    // Each is called once, when its component is made (the input devices
    // and the graphics platform: when their component starts).
    std::function<std::unique_ptr<platform::window::WindowBackend>()> window;
    InputDevicesMaker inputDevices;
    std::function<std::unique_ptr<platform::window::ClipboardBackend>()> clipboard;
    GraphicsPlatformMaker graphics;
    // Faces and glyphs; made at the font component's start.
    CFont::BackendFactory fonts;
    // Message boxes and dialogs; it outlives the engine.
    std::function<platform::dialogs::DialogBackend&()> dialogs;
    // Whether version 2.8 of the voice library is there: the sound slot then
    // gets that back end, else the 2.7 one. Our mixer always is.
    std::function<bool()> soundVersion28 = [] { return true; };
    // What the sound component plays on.
    std::function<SoundPlatform()> sound = DefaultSoundPlatform;
    // The MIDI output and the speech synthesiser, each made when its
    // component is first used.
    CMidi::OutputMaker midiOutput = [] { return platform::midi::CreateSequencerOutput(); };
    CSpeech::EngineMaker speechEngine = [] { return platform::speech::CreateEspeakEngine(); };
    // The sensors' runtimes and the eye tracker's client library; none
    // when empty or when they make null.
    std::function<std::unique_ptr<platform::devices::KinectV1Runtime>()> kinectV1;
    std::function<std::unique_ptr<platform::devices::KinectV2Runtime>()> kinectV2;
    std::function<std::unique_ptr<platform::devices::EyeXClient>()> eyeTracker;
    // The shader translator program that compiles HLSL and reads SM4/SM5
    // bytecode, started at the first compile.
    std::string shaderTranslator = platform::gpu::DefaultShaderTranslatorPath();
    // Asks for the CPU renderer (the WARP device) before the window loads
    // the graphics driver; the system component calls it, on the one
    // thread there is then. May be empty.
    std::function<void()> preferSoftwareRenderer;
    // Whether this start is the one made again on the CPU renderer after
    // the hardware device failed; it then asks for the CPU renderer as a
    // WARP driver type does. May be empty (never such a start).
    std::function<bool()> startedAgainForSoftwareRenderer;
};

// SDL windows, clipboard and devices, GTK dialogs, OpenGL on the engine's
// window, FreeType and fontconfig, the first Kinect on libfreenect.
ComponentBackends DesktopBackends();

} // namespace sorv
