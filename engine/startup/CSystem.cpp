/*
 * Brings the engine's components up in a fixed order, runs it frame by frame and takes the window
 * down at the end. init must succeed before update is called, once per frame. The first update
 * shows the window; later ones finish the frame drawn since the last call with the overlay, flush,
 * video and present. Every update that gets that far then checks the exit events, polls the
 * devices for the next frame and runs the addons. A false from update means that a step failed or
 * an exit event is due.
 */
#include "engine/startup/CSystem.hpp"

#include "engine/assets/ISorvantAddon.hpp"
#include "engine/assets/ISorvantApplicationUtility.hpp"
#include "engine/assets/ISorvantAsset.hpp"
#include "engine/audio/ISorvantFFT.hpp"
#include "engine/audio/ISorvantMF.hpp"
#include "engine/audio/ISorvantMP3.hpp"
#include "engine/audio/ISorvantSound.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/INIReader.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/ISorvantFileMonitor.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/ISorvantSIMD.hpp"
#include "engine/core/ISorvantSplash.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/AdapterSettings.hpp"
#include "engine/graphics/ISorvantEffect.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/image/ISorvantGDIPlus.hpp"
#include "engine/media/ISorvantMediaPlayer.hpp"
#include "engine/text/ISorvantFont.hpp"
#include "engine/window/ISorvantClipboard.hpp"
#include "engine/window/ISorvantCursor.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/ISorvantDragdrop.hpp"
#include "engine/window/ISorvantIME.hpp"
#include "engine/window/ISorvantInput.hpp"
#include "engine/window/ISorvantKinectV1.hpp"
#include "engine/window/ISorvantKinectV2.hpp"
#include "engine/window/ISorvantTobiiEyeX.hpp"
#include "engine/window/ISorvantWebcam.hpp"
#include "engine/window/ISorvantWindow.hpp"

#include <utility>

namespace sorv {

namespace {

using E = SorvantEngine;

String LocalTimeText()
{
    return DateTime::Now().format(u"yyyy/M/d HH:mm:ss");
}

// A boolean of "Engine/config.ini"; absent, or not "true" or "false", gives
// the fallback.
bool ReadINIBool(StringView key, bool fallback)
{
    const Optional<bool> value = E::GetConfig()->getINI().getOptional<bool>(key);
    return value.hasValue() ? value.value() : fallback;
}

} // namespace

// Either callback may be empty; init tests each one before it calls it.
CSystem::CSystem(std::function<void()> preferSoftwareRenderer, std::function<bool()> startedAgainForSoftwareRenderer)
    : m_preferSoftwareRenderer(std::move(preferSoftwareRenderer)),
      m_startedAgainForSoftwareRenderer(std::move(startedAgainForSoftwareRenderer))
{
}

CSystem::~CSystem()
{
    // No COM to uninitialise here.
    Logger::Write(LogLevel::Info, u"エンジンを終了しました。");
    Logger::Write(LogLevel::Info, LocalTimeText());
}

bool CSystem::init()
{
    Logger::Write(LogLevel::Info, u"アプリケーションを開始します。");
    Logger::Write(LogLevel::Info, LocalTimeText());
    Logger::Write(LogLevel::Info, u"エンジンを初期化します。");
    Logger::Write(LogLevel::Info, u"Sorvant Engine version August 2016 v2 (x86)");

    if (!E::GetFileMonitor()->init())
    {
        return false;
    }
    // Loaded this early because the renderer choice, the splash and the sound setting below are
    // all read from its INI.
    E::GetConfig()->init();
    // The driver is chosen when the window loads it, and read from the
    // environment only then: the choice must come first, while no other
    // thread (the splash's) reads the environment. A start made again
    // because the hardware device failed goes straight to the CPU renderer.
    const bool startedAgain = m_startedAgainForSoftwareRenderer && m_startedAgainForSoftwareRenderer();
    // Without the first callback there is nothing to choose. A start made again settles the matter
    // by itself, and the adapter settings are then not read.
    if (m_preferSoftwareRenderer && (startedAgain || ReadAdapterSettings(E::GetConfig()->getINI()).wantWarp))
    {
        m_preferSoftwareRenderer();
    }
    if (ReadINIBool(u"Window.bDisplaySplash", true))
    {
        E::GetSplash()->start();
    }
    E::GetSIMD()->init();
    if (!E::GetGDIPlus()->init())
    {
        return false;
    }
    if (!E::GetMF()->init())
    {
        Logger::Write(LogLevel::Warning,
                      u"Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。");
        return false;
    }
    E::GetMP3()->init();
    E::GetFFT()->init();
    if (!E::GetWindow()->init())
    {
        Logger::Write(LogLevel::Error, u"ウィンドウの初期化でエラーが発生しました。");
        return false;
    }
    E::GetClipboard()->init();
    E::GetDialog()->init();
    E::GetIME()->init();
    E::GetDragdrop()->init();
    E::GetCursor()->init();
    E::GetProfiler()->init();
    E::GetInput()->init();
    E::GetKinectV1()->init();
    E::GetKinectV2()->init();

    // With this setting true a sound device that fails costs a warning and the start goes on; by
    // default it ends init.
    const bool ignoreSoundError = ReadINIBool(u"Sound.bIgnoreError", false);
    if (!E::GetSound()->init())
    {
        if (!ignoreSoundError)
        {
            return false;
        }
        Logger::Write(LogLevel::Warning, u"サウンドデバイスは使用できません。");
    }
    if (!startDevicesAndRenderers())
    {
        return false;
    }

    // Set once everything is up; it makes the next update the first frame.
    m_state = State::Initialised;
    Logger::Write(LogLevel::Info, u"エンジンの初期化が完了しました。");
    return true;
}

// The chain stops at the first failure, so its order matters: when the graphics fail, the font,
// GUI and effects are not started, while the media player already is.
bool CSystem::startDevicesAndRenderers()
{
    // Each of these writes its own failure line.
    return E::GetMediaPlayer()->init() && E::GetGraphics()->init() && E::GetFont()->init() && E::GetGUI()->init() &&
           E::GetEffect()->init();
}

// Passes the request on and returns at once; the frame in progress goes on until update checks the
// exit events.
void CSystem::exit()
{
    m_exitEvents.requestExit();
}

// The steps run in order and the first that fails ends the call, so after a failed present neither
// the frame count nor the exit events are touched.
bool CSystem::update()
{
    if (m_state == State::Initialised)
    {
        // The first frame shows the window and ends the splash; it has
        // nothing to present yet.
        E::GetWindow()->show();
        E::GetSplash()->stop(1);
    }
    else
    {
        // Drawn ahead of the flush, so that the overlay belongs to the frame about to be
        // presented.
        drawOverlayOfTheEngine();
        ISorvantGraphics* graphics = E::GetGraphics();
        if (!graphics->flush())
        {
            return false;
        }
        E::GetProfiler()->endFrameDrawCalls();
        // A playing video is drawn over the frame, GUI and overlay
        // included, past every post effect.
        ISorvantMediaPlayer* player = E::GetMediaPlayer();
        if (player->isPlaying())
        {
            graphics->drawVideo(player->videoFrame());
        }
        if (!graphics->present())
        {
            return false;
        }
    }
    m_state = State::Running;

    E::GetProfiler()->updateFrameRate();
    // Counted before the exit check, so the frame in which an exit event falls due is included.
    ++m_frameCount;
    if (!checkExitEvents())
    {
        return false;
    }
    if (!pollFrameSteps())
    {
        return false;
    }
    // The addons come last, when window, input and devices have been brought up to date, and their
    // result is the frame's.
    return E::GetAddon()->updateAll();
}

void CSystem::drawOverlayOfTheEngine()
{
    // The engine's GUI windows, custom cursor and print overlay are drawn
    // with the default 2D state and an identity cursor transform; the
    // program's own state is put back afterwards.
    ISorvantInput* input = E::GetInput();
    const RenderState2D programState = Renderer2D::GetRenderState();
    const Mat3x2 programCursorTransform = input->getMouse().transform;
    Renderer2D::SetRenderState(RenderState2D::Default(0));
    input->setTransform(Mat3x2::Identity());

    ISorvantGUI* gui = E::GetGUI();
    // The GUI is updated as well as drawn under the identity transform, so both steps see the
    // cursor in the same coordinates whatever the program has set.
    gui->updateAll();
    gui->drawAll();
    E::GetCursor()->draw();
    E::GetApplicationUtility()->draw();

    Renderer2D::SetRenderState(programState);
    input->setTransform(programCursorTransform);
}

bool CSystem::checkExitEvents()
{
    const ExitEventCheck check = m_exitEvents.check(m_exitEventMask);
    // Kept whether or not an exit is due, so previousEvents tells of the latest check.
    m_previousEvents = check.events;
    if (check.due)
    {
        Logger::Write(LogLevel::Info, DueExitEventLine(check.events, m_exitEventMask));
        return false;
    }
    return true;
}

// Prepares what the program will see and draw on in the next frame. A failure of the window, the
// profiler's check or the media player ends it at that point, and the input is then not updated.
bool CSystem::pollFrameSteps()
{
    E::GetWebcam()->update();
    E::GetFileMonitor()->update();
    E::GetAsset()->updateAll();
    if (!E::GetWindow()->update())
    {
        return false;
    }
    if (!E::GetProfiler()->checkAssetChurn())
    {
        return false;
    }
    // Has to come after the present in update, since the frame just drawn would otherwise be wiped
    // before it was shown.
    E::GetGraphics()->clear();
    if (!E::GetMediaPlayer()->update())
    {
        return false;
    }
    E::GetKinectV1()->update();
    E::GetKinectV2()->update();
    E::GetTobiiEyeX()->update();
    E::GetInput()->update();
    return true;
}

void CSystem::reportEvent(int32 events)
{
    m_exitEvents.report(events);
}

// Takes effect at the next check, so a mask set in the middle of a frame already counts for the
// update that ends it.
void CSystem::setExitEventMask(int32 mask)
{
    m_exitEventMask = mask;
}

int32 CSystem::previousEvents() const
{
    return m_previousEvents;
}

// The splash is stopped here as well, because init may have started it and then failed before a
// first update could stop it.
void CSystem::beginShutdown()
{
    E::GetSplash()->stop(1);
    E::GetWindow()->destroy();
}

int32 CSystem::getFrameCount() const
{
    return m_frameCount;
}

// Leaves m_state alone, so the next update is not taken for a first frame again.
void CSystem::resetFrameCount()
{
    m_frameCount = 0;
}

} // namespace sorv
