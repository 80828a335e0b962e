/*
 * Turns gaze, fixation, eye position and user presence from the Tobii EyeX client library into one
 * EyeXData record. start() loads the library if needed, builds a context with its snapshot and
 * handlers, and enables the connection; once connected, the snapshot is committed so that data can
 * arrive. The handlers store the latest values in members and mark news with a timestamp or a
 * flag. update() sees the mark and converts the values into m_data, which getData() copies out.
 */
#include "engine/window/CTobiiEyeX.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace sorv {

namespace {

namespace dev = platform::devices;

constexpr const char* EyeXInteractorId = "Sorvant-EyeX";
constexpr int32 EyeXShutdownTimeoutMilliseconds = 500;

bool EyeXOk(int32 result)
{
    return result == dev::EyeXResult::Ok;
}

// The tracker's coordinates come from outside: what no int32 holds is
// clamped, and what is no number is 0.
int32 TruncatedEyeXCoordinate(double value)
{
    // Tested first because a NaN compares false with both limits, so it would pass through the
    // clamp into a cast that is undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int32>::min();
    constexpr double highest = std::numeric_limits<int32>::max();
    // Clamped before the cast, since converting a double outside the range of int32 is undefined.
    // Truncation goes towards zero: 640.67 gives 640 and -3.7 gives -3.
    return static_cast<int32>(std::trunc(std::clamp(value, lowest, highest)));
}

Vec2 ClientPointAsVec2(const Point& p)
{
    return {double(p.x), double(p.y)};
}

} // namespace

// Both functions look the window up at each call, so none has to exist yet when this runs; without
// one the scale is 1.0 and points come back unchanged.
EyeTrackerWindow EngineEyeTrackerWindow()
{
    EyeTrackerWindow window;
    window.dpiScale = []
    {
        const ISorvantWindow* w = SorvantEngine::GetWindow();
        return w ? w->getState().dpiScale : 1.0;
    };
    window.screenToClient = [](const Point& screen)
    {
        const ISorvantWindow* w = SorvantEngine::GetWindow();
        return w ? w->screenToClient(screen) : screen;
    };
    return window;
}

CTobiiEyeX::CTobiiEyeX(std::unique_ptr<dev::EyeXClient> client, EyeTrackerWindow window)
    : m_client(std::move(client)), m_window(std::move(window))
{
}

CTobiiEyeX::~CTobiiEyeX()
{
    // The library may go on calling the handlers until its context is
    // shut down; from here on they return without touching this object.
    m_gate->close();
    // A createContext() that fails cleans up after itself and leaves m_contextCreated unset, so
    // only a complete context is taken down here.
    if (m_available.hasValue() && m_available.value() && m_contextCreated)
    {
        stop();
        m_client->releaseObject(m_snapshot);
        const int32 shutdown = m_client->shutdownContext(m_context, EyeXShutdownTimeoutMilliseconds, false);
        if (!EyeXOk(shutdown))
        {
            Logger::Write(LogLevel::Fail, u"failed: txShutdownContext() : " + Format(shutdown));
        }
        if (!EyeXOk(m_client->releaseContext(m_context)))
        {
            Logger::Write(LogLevel::Fail, u"failed: txReleaseContext()");
        }
        if (!EyeXOk(m_client->uninitializeEyeX()))
        {
            Logger::Write(LogLevel::Fail, u"failed: txUninitializeEyeX()");
        }
    }
}

bool CTobiiEyeX::init()
{
    // Set before any return, so m_available has a value after a failed load too: isAvailable()
    // relies on that, and neither it nor start() then tries the load again.
    m_available = false;
    const dev::RuntimeLoad load = m_client ? m_client->load() : dev::RuntimeLoad::Absent;
    if (load == dev::RuntimeLoad::Absent)
    {
        return false;
    }
    Logger::Write(LogLevel::Info, u"Tobii.EyeX.Client.dll が見つかりました。");
    if (load != dev::RuntimeLoad::Loaded)
    {
        Logger::Write(LogLevel::Fail, u"Tobii.EyeX.Client.dll 関数のロードに失敗しました。");
        return false;
    }
    Logger::Write(LogLevel::Info, u"Tobii.EyeX.Client.dll をロードしました。");
    m_available = true;
    const double scale = m_window.dpiScale ? m_window.dpiScale() : 1.0;
    // The scale is read once, here, so update() does not follow a later change. A scale of 1.5
    // gives about 0.667; zero, negative or NaN counts as 1.
    m_dpiInverse = scale > 0.0 ? 1.0 / scale : 1.0;
    return true;
}

bool CTobiiEyeX::isAvailable()
{
    if (!m_available.hasValue())
    {
        init();
    }
    return m_available.value();
}

// Stages that an earlier call finished are skipped: after stop() only the connection is enabled
// again, while after a failed createContext() the whole context is built anew.
bool CTobiiEyeX::start()
{
    if (!m_available.hasValue() && !init())
    {
        return false;
    }
    if (!m_available.value())
    {
        return false;
    }
    if (!m_contextCreated && !createContext())
    {
        return false;
    }
    if (m_connectionEnabled)
    {
        return true;
    }
    if (!EyeXOk(m_client->enableConnection(m_context)))
    {
        Logger::Write(LogLevel::Fail, u"failed: txEnableConnection()");
        return false;
    }
    m_connectionEnabled = true;
    return true;
}

void CTobiiEyeX::stop()
{
    if (m_connectionEnabled)
    {
        m_client->disableConnection(m_context);
        m_connectionEnabled = false;
    }
}

// Wraps a member function as a callback for the library. The lambda carries its own copy of m_gate
// and asks it before using this, because a call may still come after the destructor has closed the
// gate; the pass is held until the handler returns.
template <class Handler> auto CTobiiEyeX::gated(Handler handler)
{
    return [gate = m_gate, this, handler](auto argument)
    {
        if (const HandlerGate::Pass pass{*gate})
        {
            (this->*handler)(argument);
        }
    };
}

bool CTobiiEyeX::createContext()
{
    const auto failed = [this](const char16_t* line)
    {
        Logger::Write(LogLevel::Fail, line);
        releaseContext();
        return false;
    };
    if (!EyeXOk(m_client->initializeEyeX()))
    {
        return failed(u"failed: txInitializeEyeX()");
    }
    // Set right after its own step, not at the end, so that a failure further down makes
    // releaseContext() uninitialize the library.
    m_initialized = true;
    if (!EyeXOk(m_client->createContext(m_context, false)))
    {
        return failed(u"failed: txCreateContext()");
    }
    if (!createSnapshot())
    {
        return failed(u"failed: initGlobalInteractorSnapshot()");
    }
    dev::EyeXTicket ticket = 0;
    if (!EyeXOk(
            m_client->registerConnectionStateChangedHandler(m_context, ticket, gated(&CTobiiEyeX::onConnectionState))))
    {
        return failed(u"failed: txRegisterConnectionStateChangedHandler()");
    }
    if (!EyeXOk(m_client->registerEventHandler(m_context, ticket, gated(&CTobiiEyeX::onEvent))))
    {
        return failed(u"failed: txRegisterEventHandler()");
    }
    if (!EyeXOk(m_client->registerStateChangedHandler(m_context, ticket, "userPresence", gated(&CTobiiEyeX::onState))))
    {
        return failed(u"failed: txRegisterStateChangedHandler()");
    }
    m_contextCreated = true;
    Logger::Write(LogLevel::Info, u"Tobii EyeX デバイスを初期化しました。");
    return true;
}

bool CTobiiEyeX::createSnapshot()
{
    dev::EyeXHandle interactor = 0;
    dev::EyeXHandle behavior = 0;
    const bool made =
        EyeXOk(m_client->createGlobalInteractorSnapshot(m_context, EyeXInteractorId, m_snapshot, interactor)) &&
        EyeXOk(m_client->createInteractorBehavior(interactor, behavior, dev::EyeXBehavior::EyePosition)) &&
        EyeXOk(m_client->createGazePointDataBehavior(interactor, dev::EyeXLightlyFiltered)) &&
        EyeXOk(m_client->createFixationDataBehavior(interactor, dev::EyeXLightlyFiltered));
    // Both handles are released on success and on failure alike; only m_snapshot is kept, for the
    // commit in onConnectionState().
    if (behavior)
    {
        m_client->releaseObject(behavior);
    }
    if (interactor)
    {
        m_client->releaseObject(interactor);
    }
    return made;
}

// Copes with a half-built context: each part is released only if present, in the reverse of the
// order it was made, then cleared so that the next start() begins with no handles left over.
void CTobiiEyeX::releaseContext()
{
    if (m_snapshot)
    {
        m_client->releaseObject(m_snapshot);
        m_snapshot = 0;
    }
    if (m_context)
    {
        m_client->shutdownContext(m_context, EyeXShutdownTimeoutMilliseconds, false);
        m_client->releaseContext(m_context);
        m_context = 0;
    }
    if (m_initialized)
    {
        m_client->uninitializeEyeX();
        m_initialized = false;
    }
}

// A reconnect commits the snapshot and asks for the state again. If the commit is refused, the
// state is not requested, as the || stops there.
void CTobiiEyeX::onConnectionState(int32 state)
{
    if (state != dev::EyeXConnected)
    {
        return;
    }
    if (!EyeXOk(m_client->commitSnapshotAsync(m_snapshot, gated(&CTobiiEyeX::onSnapshotCommitted))) ||
        !EyeXOk(m_client->getStateAsync(m_context, "eyeTracking", gated(&CTobiiEyeX::onState))))
    {
        Logger::Write(LogLevel::Fail, u"Failed to initialize the data stream.");
    }
}

void CTobiiEyeX::onSnapshotCommitted(dev::EyeXHandle asyncData)
{
    // A snapshot that did not commit sends no data; nothing to do about it.
    int32 result = 0;
    m_client->getAsyncDataResultCode(asyncData, result);
}

void CTobiiEyeX::onEvent(dev::EyeXHandle asyncData)
{
    dev::EyeXHandle event = 0;
    if (!EyeXOk(m_client->getAsyncDataContent(asyncData, event)))
    {
        return;
    }
    // An event need not carry all three behaviors: one that cannot be fetched is skipped, and a
    // fetched one is released whether or not its parameters could be read.
    const auto withBehavior = [&](int32 type, auto read)
    {
        dev::EyeXHandle behavior = 0;
        if (EyeXOk(m_client->getEventBehavior(event, behavior, type)))
        {
            read(behavior);
            m_client->releaseObject(behavior);
        }
    };
    withBehavior(dev::EyeXBehavior::EyePosition,
                 [&](dev::EyeXHandle behavior)
                 {
                     dev::EyeXEyePosition params;
                     if (EyeXOk(m_client->getEyePositionDataEventParams(behavior, params)))
                     {
                         setEyePosition(params);
                     }
                 });
    withBehavior(dev::EyeXBehavior::GazePoint,
                 [&](dev::EyeXHandle behavior)
                 {
                     dev::EyeXGazePoint params;
                     if (EyeXOk(m_client->getGazePointDataEventParams(behavior, params)))
                     {
                         setGazePoint(params);
                     }
                 });
    withBehavior(dev::EyeXBehavior::Fixation,
                 [&](dev::EyeXHandle behavior)
                 {
                     dev::EyeXFixation params;
                     if (EyeXOk(m_client->getFixationDataEventParams(behavior, params)))
                     {
                         setFixation(params);
                     }
                 });
    m_client->releaseObject(event);
}

void CTobiiEyeX::onState(dev::EyeXHandle asyncData)
{
    int32 result = 0;
    dev::EyeXHandle bag = 0;
    if (!EyeXOk(m_client->getAsyncDataResultCode(asyncData, result)) || !EyeXOk(result) ||
        !EyeXOk(m_client->getAsyncDataContent(asyncData, bag)))
    {
        return;
    }
    dev::EyeXSize2 size;
    // load() spares the read once the size is known, and exchange() lets just one of two racing
    // handlers store it. The flag is raised after a successful read, so a state without the size
    // leaves the job to a later one.
    if (!m_displaySizeRead.load() && EyeXOk(m_client->getStateValueAsSize2(bag, "eyeTracking.displaySize", size)) &&
        !m_displaySizeRead.exchange(true))
    {
        setDisplaySize(size.width, size.height);
    }
    if (!m_screenBoundsRead.load() && EyeXOk(m_client->getStateValueAsSize2(bag, "eyeTracking.screenBounds", size)) &&
        !m_screenBoundsRead.exchange(true))
    {
        setScreenBounds(size.width, size.height);
    }
    int32 presence = 0;
    if (EyeXOk(m_client->getStateValueAsInteger(bag, "userPresence", presence)))
    {
        setUserPresence(presence == 1);
    }
    m_client->releaseObject(bag);
}

void CTobiiEyeX::setUserPresence(bool present)
{
    // The value goes in before the flag, so an update() that sees the flag finds the new presence.
    m_userPresent.exchange(present);
    m_stateChanged.exchange(true);
}

void CTobiiEyeX::setDisplaySize(double width, double height)
{
    m_displaySize.store({width, height});
}

void CTobiiEyeX::setScreenBounds(double width, double height)
{
    m_screenBounds.store({width, height});
}

void CTobiiEyeX::setEyePosition(const dev::EyeXEyePosition& params)
{
    // Stored before the timestamp is raised: the other way round, update() could note the new time
    // while copying the old record, and then not look again.
    m_eyePosition.store(params);
    raiseLatestTimestamp(params.timestamp);
}

void CTobiiEyeX::setGazePoint(const dev::EyeXGazePoint& params)
{
    m_gazePoint.store(params);
    raiseLatestTimestamp(params.timestamp);
}

void CTobiiEyeX::setFixation(const dev::EyeXFixation& params)
{
    m_fixation.store(params);
    raiseLatestTimestamp(params.timestamp);
}

void CTobiiEyeX::raiseLatestTimestamp(double timestamp)
{
    // Handlers on several threads race here: a compare-and-exchange keeps
    // a later, smaller timestamp from lowering what another one raised.
    uint64 seen = m_latestTimestamp.load();
    // If another thread replaces 100 with 120 while 110 is being tried, the exchange fails and
    // reloads seen as 120; 110 is not greater, so the loop ends.
    while (timestamp > std::bit_cast<double>(seen) &&
           !m_latestTimestamp.compare_exchange_weak(seen, std::bit_cast<uint64>(timestamp)))
    {
    }
}

double CTobiiEyeX::latestTimestamp() const
{
    return std::bit_cast<double>(m_latestTimestamp.load());
}

bool CTobiiEyeX::update()
{
    if (!m_connectionEnabled)
    {
        return true;
    }
    const double latest = latestTimestamp();
    if (!(latest > m_lastTimestamp) && !m_stateChanged.load())
    {
        return true;
    }
    // Cleared before the values are read, just as latest was taken before them: a report that
    // comes in during the copying still counts as news at the next update(), at worst copied
    // twice.
    m_stateChanged.store(false);
    m_lastTimestamp = latest;

    const dev::EyeXEyePosition eyes = m_eyePosition.load();
    const dev::EyeXGazePoint gaze = m_gazePoint.load();
    const dev::EyeXFixation fixation = m_fixation.load();
    m_data.leftEye = {eyes.leftEyeX, eyes.leftEyeY, eyes.leftEyeZ};
    m_data.leftEyeNormalized = {eyes.leftEyeXNormalized, eyes.leftEyeYNormalized, eyes.leftEyeZNormalized};
    m_data.rightEye = {eyes.rightEyeX, eyes.rightEyeY, eyes.rightEyeZ};
    m_data.rightEyeNormalized = {eyes.rightEyeXNormalized, eyes.rightEyeYNormalized, eyes.rightEyeZNormalized};
    // At a scale of 1.5, a gaze at x = 961 becomes 640.67 and is stored as 640. The client points
    // below are made from these whole numbers, so the screen points must be filled first.
    m_data.gazeScreen = {TruncatedEyeXCoordinate(gaze.x * m_dpiInverse),
                         TruncatedEyeXCoordinate(gaze.y * m_dpiInverse)};
    m_data.fixationScreen = {TruncatedEyeXCoordinate(fixation.x * m_dpiInverse),
                             TruncatedEyeXCoordinate(fixation.y * m_dpiInverse)};
    const auto toClient = [this](const Point& screen)
    { return ClientPointAsVec2(m_window.screenToClient ? m_window.screenToClient(screen) : screen); };
    m_data.gazeClient = toClient(m_data.gazeScreen);
    m_data.fixationClient = toClient(m_data.fixationScreen);
    const Size2 display = m_displaySize.load();
    m_data.displaySize = {display.width, display.height};
    const Size2 bounds = m_screenBounds.load();
    m_data.screenBounds = {TruncatedEyeXCoordinate(bounds.width), TruncatedEyeXCoordinate(bounds.height)};

    // One nonzero coordinate out of the six is enough to count the user as present, even if no
    // state has said so; the flag then stays set until setUserPresence() changes it.
    const bool eyesSeen = eyes.leftEyeX != 0.0 || eyes.leftEyeY != 0.0 || eyes.leftEyeZ != 0.0 ||
                          eyes.rightEyeX != 0.0 || eyes.rightEyeY != 0.0 || eyes.rightEyeZ != 0.0;
    if (!m_userPresent.load() && eyesSeen)
    {
        m_userPresent.store(true);
    }
    m_data.userPresent = m_userPresent.load();
    m_newData = true;
    return true;
}

bool CTobiiEyeX::getData(EyeXData& data)
{
    if (!m_connectionEnabled)
    {
        return false;
    }
    // Hands out the last record whether or not it is new; without a connection the caller's data
    // is left untouched.
    data = m_data;
    m_newData = false;
    return true;
}

} // namespace sorv
