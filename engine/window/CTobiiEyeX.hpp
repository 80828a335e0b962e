#pragma once
// The eye tracker on its client library, which no Linux system has: the
// program's component gets no client and is never available. With a
// client (a fake in tests) it runs as on the tracker's own system: a
// context with one global interactor, four handlers called on the
// library's threads, the newest data in spin-locked records.

#include "engine/core/Optional.hpp"
#include "engine/window/HandlerGate.hpp"
#include "engine/window/ISorvantTobiiEyeX.hpp"
#include "engine/window/SpinLock.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace sorv {

// What the tracker needs of the window: its DPI scale, read at init, and
// the conversion of screen points to client points.
struct EyeTrackerWindow
{
    std::function<double()> dpiScale;
    std::function<Point(const Point& screen)> screenToClient;
};

// The engine's window; scale 1 and unchanged points without one.
EyeTrackerWindow EngineEyeTrackerWindow();

class CTobiiEyeX : public ISorvantTobiiEyeX
{
public:
    // A null client is no library.
    explicit CTobiiEyeX(std::unique_ptr<platform::devices::EyeXClient> client = nullptr,
                        EyeTrackerWindow window = EngineEyeTrackerWindow());
    ~CTobiiEyeX() override;

    bool init() override;
    bool start() override;
    void stop() override;
    bool update() override;
    platform::devices::EyeXContext getContext() const override { return m_context; }
    platform::devices::EyeXClient* getFunctions() override { return m_client.get(); }
    void setUserPresence(bool present) override;
    void setDisplaySize(double width, double height) override;
    void setScreenBounds(double width, double height) override;
    void setEyePosition(const platform::devices::EyeXEyePosition& params) override;
    void setGazePoint(const platform::devices::EyeXGazePoint& params) override;
    void setFixation(const platform::devices::EyeXFixation& params) override;
    bool isAvailable() override;
    bool hasNewData() const override { return m_newData; }
    bool getData(EyeXData& data) override;

    // The newest timestamp any handler brought.
    double latestTimestamp() const;

private:
    bool createContext();
    bool createSnapshot();
    // Gives back what a context creation that failed partway obtained.
    void releaseContext();
    void raiseLatestTimestamp(double timestamp);

    // The handlers, called on the library's threads behind the gate.
    void onConnectionState(int32 state);
    void onSnapshotCommitted(platform::devices::EyeXHandle asyncData);
    void onEvent(platform::devices::EyeXHandle asyncData);
    void onState(platform::devices::EyeXHandle asyncData);
    template <class Handler> auto gated(Handler handler);

    std::unique_ptr<platform::devices::EyeXClient> m_client;
    EyeTrackerWindow m_window;
    std::shared_ptr<HandlerGate> m_gate = std::make_shared<HandlerGate>();
    Optional<bool> m_available;
    double m_dpiInverse = 1.0;
    bool m_initialized = false;
    bool m_contextCreated = false;
    bool m_connectionEnabled = false;
    platform::devices::EyeXContext m_context = 0;
    platform::devices::EyeXHandle m_snapshot = 0;
    std::atomic<bool> m_userPresent{false};
    struct Size2
    {
        double width = 0.0;
        double height = 0.0;
    };
    SpinLocked<Size2> m_displaySize;
    SpinLocked<Size2> m_screenBounds;
    std::atomic<bool> m_displaySizeRead{false};
    std::atomic<bool> m_screenBoundsRead{false};
    SpinLocked<platform::devices::EyeXEyePosition> m_eyePosition;
    SpinLocked<platform::devices::EyeXGazePoint> m_gazePoint;
    SpinLocked<platform::devices::EyeXFixation> m_fixation;
    double m_lastTimestamp = 0.0;
    // The bits of a double.
    std::atomic<uint64> m_latestTimestamp{0};
    std::atomic<bool> m_stateChanged{false};
    bool m_newData = false;
    EyeXData m_data;
};

} // namespace sorv
