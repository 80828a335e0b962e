#pragma once
// An engine for tests: the real core components (command line,
// configuration, system, SIMD, profiler, notifier) with recorded starts,
// recording fakes for the components that start-up, the frame and the UI
// loop call, and the scaffolding for the rest. Logged lines go to `log`.
// Replace any factory before create() to substitute a fake of your own.

#include "engine/audio/CFFT.hpp"
#include "engine/audio/CMP3.hpp"
#include "engine/audio/CMidi.hpp"
#include "engine/audio/CSoundTouch.hpp"
#include "engine/audio/CSpeech.hpp"
#include "engine/core/CCommandLine.hpp"
#include "engine/core/CInternet.hpp"
#include "engine/core/CNetwork.hpp"
#include "engine/core/CSystem.hpp"
#include "engine/graphics/CD3D11InputLayout.hpp"
#include "engine/graphics/CD3D11Renderer2D.hpp"
#include "engine/graphics/CD3D11Shader.hpp"
#include "engine/graphics/CFullScreenTriangle.hpp"
#include "engine/graphics/CObjectDetection.hpp"
#include "engine/graphics/CPostEffect.hpp"
#include "engine/graphics/CQR.hpp"
#include "engine/graphics/CTextureD3D11.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/CD3D11ForwardRenderer.hpp"
#include "engine/render3d/CD3D11ShadowRenderer.hpp"
#include "engine/render3d/CMeshD3D11.hpp"
#include "engine/render3d/CModel.hpp"
#include "engine/render3d/CPrimitive.hpp"
#include "engine/text_gui/CApplicationUtility.hpp"
#include "engine/text_gui/CAsset.hpp"
#include "engine/window/CClipboard.hpp"
#include "engine/window/CCursor.hpp"
#include "engine/window/CDialog.hpp"
#include "engine/window/CDragdrop.hpp"
#include "engine/window/CIME.hpp"
#include "engine/window/CInput.hpp"
#include "engine/window/CKinectV1.hpp"
#include "engine/window/CKinectV2.hpp"
#include "engine/window/CNotifier.hpp"
#include "engine/window/CTobiiEyeX.hpp"
#include "engine/window/CWebcam.hpp"
#include "platform/dialogs/ScriptedDialogs.hpp"
#include "platform/window/FakeClipboard.hpp"
#include "tests/support/FakeComponents.hpp"
#include "tests/support/LogCapture.hpp"

#include <memory>

namespace sorv::test {

class TestEngine
{
public:
    TestEngine()
    {
        FakeJournal& j = journal;
        factories.set<ISorvantCommandLine, CCommandLine>();
        factories.set<ISorvantConfig>([&j] { return new RecordedConfig(j); });
        factories.set<ISorvantLogger>([&j] { return new FakeLogger(j); });
        factories.set<ISorvantSystem, CSystem>();
        factories.set<ISorvantSplash>([&j] { return new FakeSplash(j); });
        factories.set<ISorvantFileMonitor>([&j] { return new FakeFileMonitor(j); });
        factories.set<ISorvantSIMD>([&j] { return new RecordedSIMD(j); });
        factories.set<ISorvantGDIPlus>([&j] { return new FakeInit<CGDIPlus>(j, "GDIPlus"); });
        factories.set<ISorvantObjectDetection, CObjectDetection>();
        factories.set<ISorvantQR, CQR>();
        factories.set<ISorvantSoundTouch, CSoundTouch>();
        factories.set<ISorvantMF>([&j] { return new FakeInit<CMF>(j, "MF"); });
        factories.set<ISorvantMP3>([&j] { return new FakeInit<CMP3>(j, "MP3"); });
        factories.set<ISorvantFFT>([&j] { return new FakeInit<CFFT>(j, "FFT"); });
        factories.set<ISorvantInternet, CInternet>();
        factories.set<ISorvantNetwork, CNetwork>();
        factories.set<ISorvantMidi, CMidi>();
        factories.set<ISorvantWindow>([&j] { return new FakeWindow(j); });
        factories.set<ISorvantNotifier, CNotifier>();
        factories.set<ISorvantMessageBox>([&j] { return new FakeMessageBox(j); });
        factories.set<ISorvantClipboard>(
            [&j] { return new FakeInit<CClipboard>(j, "Clipboard", std::make_unique<platform::window::FakeClipboard>()); });
        factories.set<ISorvantDragdrop>([&j] { return new FakeInit<CDragdrop>(j, "Dragdrop"); });
        factories.set<ISorvantDialog>([this] { return new FakeInit<CDialog>(journal, "Dialog", dialogs); });
        factories.set<ISorvantProfiler>([this] { return profiler = new RecordedProfiler(journal); });
        factories.set<ISorvantSpeech, CSpeech>();
        factories.set<ISorvantIME>([&j] { return new FakeInit<CIME>(j, "IME"); });
        factories.set<ISorvantInput>([&j] { return new FakeInit<CInput>(j, "Input"); });
        factories.set<ISorvantKinectV1>([&j] { return new FakeInit<CKinectV1>(j, "KinectV1"); });
        factories.set<ISorvantKinectV2>([&j] { return new FakeInit<CKinectV2>(j, "KinectV2"); });
        factories.set<ISorvantTobiiEyeX, CTobiiEyeX>();
        factories.set<ISorvantSound>([&j] { return new FakeSound(j); });
        factories.set<ISorvantMediaPlayer>([this] { return mediaPlayer = new FakeMediaPlayer(journal); });
        factories.set<ISorvantGraphics>([&j] { return new FakeGraphics(j); });
        factories.set<ISorvantTexture, CTextureD3D11>();
        factories.set<ISorvantShader, CD3D11Shader>();
        factories.set<ISorvantInputLayout, CD3D11InputLayout>();
        factories.set<ISorvantRenderer2D, CD3D11Renderer2D>();
        factories.set<ISorvantFullScreenTriangle, CFullScreenTriangle>();
        factories.set<ISorvantFont>([this] { return new RecordedFont(journal, fontFace); });
        factories.set<ISorvantGUI>([&j] { return new FakeGUI(j); });
        factories.set<ISorvantCursor>([&j] { return new FakeInit<CCursor>(j, "Cursor"); });
        factories.set<ISorvantWebcam, CWebcam>();
        factories.set<ISorvantMesh, CMeshD3D11>();
        factories.set<ISorvantPrimitive, CPrimitive>();
        factories.set<ISorvantModel, CModel>();
        factories.set<IDeferredRenderer, CD3D11DeferredRenderer>();
        factories.set<IForwardRenderer, CD3D11ForwardRenderer>();
        factories.set<IShadowRenderer, CD3D11ShadowRenderer>();
        factories.set<ISorvantPostEffect, CPostEffect>();
        factories.set<ISorvantEffect>([&j] { return new FakeInit<CEffect>(j, "Effect"); });
        factories.set<ISorvantAsset, CAsset>();
        factories.set<ISorvantApplicationUtility, CApplicationUtility>();
        factories.set<ISorvantAddon>([&j] { return new FakeAddon(j); });
    }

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
    void destroy() { engine.reset(); }

    // Declared first: it outlives the engine and sees its last lines.
    LogCapture log;
    FakeJournal journal;
    // The face every font of the engine is made on.
    std::shared_ptr<platform::fonts::FakeFontState> fontFace = std::make_shared<platform::fonts::FakeFontState>();
    // What the dialog component shows, and its answers.
    platform::dialogs::ScriptedDialogs dialogs;
    ComponentFactories factories;
    // Set when the engine creates them; gone with the engine.
    RecordedProfiler* profiler = nullptr;
    FakeMediaPlayer* mediaPlayer = nullptr;
    std::unique_ptr<SorvantEngine> engine;
};

} // namespace sorv::test
