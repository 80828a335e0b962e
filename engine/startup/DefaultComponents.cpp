/*
 * Builds the table that maps each engine interface to the concrete class behind it, and supplies
 * the small functions through which those classes reach one another. The back ends are copied into
 * factory lambdas, so filling the table constructs no component; that happens when a factory runs.
 * The helper functions look their target up through SorvantEngine at each call and keep no pointer
 * to it. Window resizes, player events, the mouse ray and the 3D passes thus cross between
 * components that do not name each other's classes.
 */
#include "engine/startup/DefaultComponents.hpp"

#include "engine/assets/CAddon.hpp"
#include "engine/assets/CApplicationUtility.hpp"
#include "engine/assets/CAsset.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/audio/CFFT.hpp"
#include "engine/audio/CMP3.hpp"
#include "engine/audio/CSoundTouch.hpp"
#include "engine/audio/CXAudio27.hpp"
#include "engine/audio/CXAudio28.hpp"
#include "engine/core/CCommandLine.hpp"
#include "engine/core/CConfig.hpp"
#include "engine/core/CLogger.hpp"
#include "engine/core/ResourceFile.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/CD3D11InputLayout.hpp"
#include "engine/graphics/CD3D11Shader.hpp"
#include "engine/graphics/CEffect.hpp"
#include "engine/graphics/CFullScreenTriangle.hpp"
#include "engine/graphics/CPostEffect.hpp"
#include "engine/graphics/CTextureD3D11.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/gui/CGUI.hpp"
#include "engine/image/CGDIPlus.hpp"
#include "engine/image/CObjectDetection.hpp"
#include "engine/image/CQR.hpp"
#include "engine/image/LogImage.hpp"
#include "engine/media/CMF.hpp"
#include "engine/media/CMediaPlayer.hpp"
#include "engine/midi/CMidi.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/CD3D11ForwardRenderer.hpp"
#include "engine/render3d/CD3D11ShadowRenderer.hpp"
#include "engine/render3d/CMeshD3D11.hpp"
#include "engine/render3d/CModel.hpp"
#include "engine/render3d/CPrimitive.hpp"
#include "engine/sensors/CKinectV1.hpp"
#include "engine/sensors/CKinectV2.hpp"
#include "engine/sensors/CWebcam.hpp"
#include "engine/services/CFileMonitor.hpp"
#include "engine/services/CInternet.hpp"
#include "engine/services/CNetwork.hpp"
#include "engine/services/CProfiler.hpp"
#include "engine/services/CSIMD.hpp"
#include "engine/services/CSplash.hpp"
#include "engine/speech/CSpeech.hpp"
#include "engine/startup/CSystem.hpp"
#include "engine/startup/CaptureKeyInput.hpp"
#include "engine/startup/EngineBox.hpp"
#include "engine/text/CFont.hpp"
#include "engine/window/CClipboard.hpp"
#include "engine/window/CCursor.hpp"
#include "engine/window/CDialog.hpp"
#include "engine/window/CDragdrop.hpp"
#include "engine/window/CIME.hpp"
#include "engine/window/CInput.hpp"
#include "engine/window/CMessageBox.hpp"
#include "engine/window/CNotifier.hpp"
#include "engine/window/CTobiiEyeX.hpp"
#include "engine/window/CWindow.hpp"

namespace sorv {

namespace {

// The face cascades are built-in files 40 and 41, provided in the engine's
// data folder when their resources are embedded.
std::string BuiltInCascadePath(FaceCascade cascade)
{
    // Photo selects file 40 and any other cascade value 41, so a further cascade kind would need
    // its own case here.
    return ToUTF8(ResourceFile::Path(cascade == FaceCascade::Photo ? 40 : 41));
}

// The window's client size reaches the graphics component's buffers.
bool ResizeEngineBuffers(const Size& client)
{
    ISorvantGraphics* graphics = SorvantEngine::GetGraphics();
    // With no graphics component there are no buffers to resize, and the result is true, so the
    // window is not told of a failure.
    return !graphics || graphics->resizeBuffers(client);
}

// A media player's event, posted from its thread, reaches the player on
// the UI thread through the window's queue.
void PostPlayerEvent(const PlayerEvent& event)
{
    // The engine instance is tested before its window is asked for, because this runs on the
    // player's thread. With either one absent the event is dropped. The kind travels as a plain
    // uint32, which HandPlayerEvent casts back, so the two casts must stay a pair.
    if (ISorvantWindow* window = SorvantEngine::Instance() ? SorvantEngine::GetWindow() : nullptr)
    {
        window->postPlayerEvent({event.generation, static_cast<uint32>(event.kind), event.status});
    }
}

// The other end of PostPlayerEvent: rebuilds the event with generation and status unchanged, and
// drops it when the media player is gone.
void HandPlayerEvent(const platform::window::PlayerNotice& notice)
{
    if (ISorvantMediaPlayer* player = SorvantEngine::GetMediaPlayer())
    {
        player->onPlayerEvent({notice.generation, static_cast<PlayerEventKind>(notice.kind), notice.status});
    }
}

// The components above the graphics that start with its device.
Render3DStarts Render3DComponentStarts()
{
    using E = SorvantEngine;
    // The entries are positional: mesh, primitive, deferred, forward, shadow, model. Each looks
    // its component up only when called, so the list can be made before those components exist,
    // but none checks for null: they must exist once the graphics component runs the starts.
    return {[] { return E::GetMesh()->init(); },
            [] { return E::GetPrimitive()->init(); },
            [] { return E::GetDeferredRenderer()->init(); },
            [] { return E::GetForwardRenderer()->init(); },
            [] { return E::GetShadowRenderer()->init(); },
            [] { return E::GetModel()->init(); }};
}

// One renderer's part of the frame.
template <class Renderer> Render3DPass PassOf(Renderer* (*get)())
{
    // Keeps the getter and not the renderer, so a pass can be built before its renderer and
    // follows whichever one the engine holds at the call. As above, the getter must not return
    // null by then.
    return {[get] { return get()->isEmpty(); }, [get] { get()->reset(); }, [get] { get()->flush(); }};
}

// The 3D renderers in the graphics component's frame and resize.
Render3DFrame Render3DComponentFrame()
{
    using E = SorvantEngine;
    // Positional as well: shadow pass, deferred pass, lighting, composition, forward pass, resize.
    // Swapping the shadow and deferred entries would still compile, since both have the same type.
    return {PassOf(&E::GetShadowRenderer), PassOf(&E::GetDeferredRenderer),
            [](bool shadowDrawn) { E::GetDeferredRenderer()->renderLighting(shadowDrawn); },
            [] { E::GetDeferredRenderer()->compose(); }, PassOf(&E::GetForwardRenderer),
            // The swap chain's new size reaches both camera renderers here.
            [](const Size& size)
            {
                E::GetDeferredRenderer()->resize(size);
                E::GetForwardRenderer()->resize(size);
            }};
}

// The program's resize of the window sets the forward renderer's viewport.
void SetForwardViewport(int32 x, int32 y, int32 width, int32 height)
{
    // The window can be resized while no forward renderer exists; the viewport is then simply not
    // set.
    if (IForwardRenderer* forward = SorvantEngine::GetForwardRenderer())
    {
        forward->setViewport(x, y, width, height);
    }
}

// The mouse ray comes from the deferred renderer's camera.
MouseRayFrame DeferredCameraRay()
{
    ISorvantGraphics* graphics = SorvantEngine::GetGraphics();
    IDeferredRenderer* deferred = SorvantEngine::GetDeferredRenderer();
    // Both components are needed, one for the target's size and one for the camera, so if either
    // is missing the input component gets a default-constructed frame.
    if (!graphics || !deferred)
    {
        return {};
    }
    return {graphics->getRenderTarget().getTargetSize(), deferred->getCamera().eye, deferred->getMatrices()[1]};
}

// drawPostAA follows the deferred renderer's post-process mode.
int32 DeferredPostProcessMode()
{
    IDeferredRenderer* deferred = SorvantEngine::GetDeferredRenderer();
    // Mode 1 stands in when there is no deferred renderer to ask.
    return deferred ? deferred->getPostProcessMode() : 1;
}

// Model textures become mipped sRGB texture assets named by their paths.
ModelTextureRegistry ModelTextureAssets()
{
    // The path is passed twice, as the asset's name and as its source, so Unregister finds the
    // texture by the same string. A model must release a texture with exactly the path it
    // registered.
    constexpr auto MippedSRGB = static_cast<int32>(TextureOption::MippedSRGB);
    return {[](const String& path) { return TextureAsset::Register(path, path, MippedSRGB); },
            [](const String& path) { TextureAsset::Unregister(path); }};
}

// What an optional maker makes; null when there is none.
template <class Maker> auto MadeBy(const Maker& make) -> decltype(make())
{
    // Calling an empty std::function throws, so it is tested first. An empty maker and one that
    // returns null give the component the same null pointer.
    return make ? make() : nullptr;
}

} // namespace

// Classes that need no arguments use the two-type form of set; the others get a lambda. Lambdas
// capture single members of backends by value, because the default argument is a temporary that is
// gone once the call ends.
ComponentFactories DefaultComponents(const ComponentBackends& backends)
{
    ComponentFactories factories;
    factories.set<ISorvantCommandLine, CCommandLine>();
    factories.set<ISorvantConfig, CConfig>();
    factories.set<ISorvantLogger>(
        []
        {
            // The image renderer is attached before the logger is handed out, so no caller can log
            // an image without it.
            auto* logger = new CLogger;
            logger->setImageRenderer(RenderLogImage);
            return logger;
        });
    factories.set<ISorvantSystem>(
        [prefer = backends.preferSoftwareRenderer, startedAgain = backends.startedAgainForSoftwareRenderer]
        { return new CSystem(prefer, startedAgain); });
    factories.set<ISorvantSplash, CSplash>();
    factories.set<ISorvantFileMonitor, CFileMonitor>();
    factories.set<ISorvantSIMD, CSIMD>();
    factories.set<ISorvantGDIPlus, CGDIPlus>();
    factories.set<ISorvantObjectDetection>([] { return new CObjectDetection(BuiltInCascadePath); });
    factories.set<ISorvantQR, CQR>();
    factories.set<ISorvantSoundTouch, CSoundTouch>();
    factories.set<ISorvantMF, CMF>();
    factories.set<ISorvantMP3, CMP3>();
    factories.set<ISorvantFFT, CFFT>();
    factories.set<ISorvantInternet, CInternet>();
    factories.set<ISorvantNetwork, CNetwork>();
    // The output maker is passed on uncalled, which leaves the MIDI output unopened until first
    // use; the timer is made together with the component.
    factories.set<ISorvantMidi>([make = backends.midiOutput] { return new CMidi(make, MakeSteadySequencerTimer()); });
    // Here the maker is called at once and without MadeBy, so a window back end must be supplied.
    // The three functions carry resizes, player events and viewport changes out to other
    // components.
    factories.set<ISorvantWindow>(
        [make = backends.window]
        { return new CWindow(make(), ResizeEngineBuffers, HandPlayerEvent, SetForwardViewport); });
    factories.set<ISorvantNotifier, CNotifier>();
    // The back end is held by reference, which works because it outlives the engine.
    factories.set<ISorvantMessageBox>([dialogs = backends.dialogs] { return new CMessageBox(dialogs()); });
    factories.set<ISorvantClipboard>([make = backends.clipboard] { return new CClipboard(make()); });
    factories.set<ISorvantDragdrop, CDragdrop>();
    factories.set<ISorvantDialog>([dialogs = backends.dialogs] { return new CDialog(dialogs()); });
    factories.set<ISorvantProfiler>([] { return new CProfiler(ShowEngineBox); });
    factories.set<ISorvantSpeech>([make = backends.speechEngine] { return new CSpeech(make, LendEngineStreamVoice); });
    factories.set<ISorvantIME, CIME>();
    factories.set<ISorvantInput>([make = backends.inputDevices] { return new CInput(make, DeferredCameraRay); });
    // The sensors and the eye tracker are optional, hence MadeBy: without a runtime the component
    // is still made, holding null.
    factories.set<ISorvantKinectV1>([make = backends.kinectV1] { return new CKinectV1(MadeBy(make)); });
    factories.set<ISorvantKinectV2>([make = backends.kinectV2] { return new CKinectV2(MadeBy(make)); });
    factories.set<ISorvantTobiiEyeX>([make = backends.eyeTracker] { return new CTobiiEyeX(MadeBy(make)); });
    // The version is asked for when the component is made, not when the table is filled. The
    // explicit return type is needed because the two branches return different classes, and
    // platform() runs only for the one chosen.
    factories.set<ISorvantSound>(
        [has28 = backends.soundVersion28, platform = backends.sound]() -> ISorvantSound*
        {
            if (has28())
            {
                return new CXAudio28(platform(), ShowEngineBox);
            }
            return new CXAudio27(platform(), ShowEngineBox);
        });
    factories.set<ISorvantMediaPlayer>([] { return new CMediaPlayer(PostPlayerEvent); });
    // The device maker goes in uncalled, while the two 3D bundles are built here; they only hold
    // lambdas, so no renderer is touched yet.
    factories.set<ISorvantGraphics>(
        [make = backends.graphics]
        { return new CD3D11(make, CaptureKeysWentDown, Render3DComponentStarts(), Render3DComponentFrame()); });
    factories.set<ISorvantTexture, CTextureD3D11>();
    // Only the path is copied; the translator program is not started here.
    factories.set<ISorvantShader>([path = backends.shaderTranslator] { return new CD3D11Shader(path); });
    factories.set<ISorvantInputLayout, CD3D11InputLayout>();
    factories.set<ISorvantRenderer2D, CD3D11Renderer2D>();
    factories.set<ISorvantFullScreenTriangle>([] { return new CFullScreenTriangle(DeferredPostProcessMode); });
    factories.set<ISorvantFont>([fonts = backends.fonts] { return new CFont(fonts); });
    factories.set<ISorvantGUI, CGUI>();
    factories.set<ISorvantCursor, CCursor>();
    factories.set<ISorvantWebcam, CWebcam>();
    factories.set<ISorvantMesh, CMeshD3D11>();
    factories.set<ISorvantPrimitive, CPrimitive>();
    factories.set<ISorvantModel>([] { return new CModel(ModelTextureAssets()); });
    factories.set<IDeferredRenderer, CD3D11DeferredRenderer>();
    factories.set<IForwardRenderer, CD3D11ForwardRenderer>();
    factories.set<IShadowRenderer, CD3D11ShadowRenderer>();
    factories.set<ISorvantPostEffect, CPostEffect>();
    factories.set<ISorvantEffect, CEffect>();
    factories.set<ISorvantAsset, CAsset>();
    factories.set<ISorvantApplicationUtility, CApplicationUtility>();
    factories.set<ISorvantAddon, CAddon>();
    return factories;
}

} // namespace sorv
