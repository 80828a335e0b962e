#pragma once
// An eye tracker's client library: a context with one global interactor
// snapshot that asks for gaze points, fixations and eye positions, and
// handlers that the library calls on threads of its own with asynchronous
// data (events, states, completed calls). Its 27 entry points are the
// calls here, each answering the library's result code (EyeXResult::Ok on
// success). No such library exists on Linux, so the program has none (the
// tracker is never available).

#include "platform/devices/RuntimeLoad.hpp"

#include <cstdint>
#include <functional>

namespace sorv::platform::devices {

namespace EyeXResult {
inline constexpr std::int32_t Ok = 2;
} // namespace EyeXResult

// The library's objects and its context; 0 is none.
using EyeXHandle = std::uintptr_t;
using EyeXContext = std::uintptr_t;
// Identifies a registered handler.
using EyeXTicket = std::int32_t;

// The behaviour kinds an interactor asks for and an event carries.
namespace EyeXBehavior {
inline constexpr std::int32_t GazePoint = 1;
inline constexpr std::int32_t EyePosition = 2;
inline constexpr std::int32_t Fixation = 6;
} // namespace EyeXBehavior

// The connection state that starts the data.
inline constexpr std::int32_t EyeXConnected = 1;
// Data modes of the gaze-point and fixation behaviours.
inline constexpr std::int32_t EyeXLightlyFiltered = 2;

struct EyeXEyePosition
{
    double timestamp = 0.0;
    bool hasLeftEyePosition = false;
    bool hasRightEyePosition = false;
    double leftEyeX = 0.0;
    double leftEyeY = 0.0;
    double leftEyeZ = 0.0;
    double leftEyeXNormalized = 0.0;
    double leftEyeYNormalized = 0.0;
    double leftEyeZNormalized = 0.0;
    double rightEyeX = 0.0;
    double rightEyeY = 0.0;
    double rightEyeZ = 0.0;
    double rightEyeXNormalized = 0.0;
    double rightEyeYNormalized = 0.0;
    double rightEyeZNormalized = 0.0;
};

struct EyeXGazePoint
{
    std::int32_t mode = 0;
    double timestamp = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct EyeXFixation
{
    std::int32_t mode = 0;
    std::int32_t eventType = 0;
    double timestamp = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct EyeXSize2
{
    double width = 0.0;
    double height = 0.0;
};

using EyeXConnectionStateHandler = std::function<void(std::int32_t state)>;
// Called with the asynchronous data, which belongs to the library.
using EyeXAsyncDataHandler = std::function<void(EyeXHandle asyncData)>;

class EyeXClient
{
public:
    virtual ~EyeXClient() = default;

    // Looks for the library and its 27 entry points.
    virtual RuntimeLoad load() = 0;

    virtual std::int32_t initializeEyeX() = 0;
    virtual std::int32_t createContext(EyeXContext& context, bool freeThreaded) = 0;
    virtual std::int32_t createGlobalInteractorSnapshot(EyeXContext context, const char* interactorId,
                                                        EyeXHandle& snapshot, EyeXHandle& interactor) = 0;
    virtual std::int32_t createInteractorBehavior(EyeXHandle interactor, EyeXHandle& behavior,
                                                  std::int32_t behaviorType) = 0;
    virtual std::int32_t createGazePointDataBehavior(EyeXHandle interactor, std::int32_t mode) = 0;
    virtual std::int32_t createFixationDataBehavior(EyeXHandle interactor, std::int32_t mode) = 0;
    virtual std::int32_t releaseObject(EyeXHandle& object) = 0;
    virtual std::int32_t registerConnectionStateChangedHandler(EyeXContext context, EyeXTicket& ticket,
                                                               EyeXConnectionStateHandler handler) = 0;
    virtual std::int32_t registerEventHandler(EyeXContext context, EyeXTicket& ticket,
                                              EyeXAsyncDataHandler handler) = 0;
    virtual std::int32_t enableConnection(EyeXContext context) = 0;
    virtual std::int32_t getAsyncDataResultCode(EyeXHandle asyncData, std::int32_t& resultCode) = 0;
    virtual std::int32_t commitSnapshotAsync(EyeXHandle snapshot, EyeXAsyncDataHandler completion) = 0;
    virtual std::int32_t getEyePositionDataEventParams(EyeXHandle behavior, EyeXEyePosition& params) = 0;
    virtual std::int32_t getGazePointDataEventParams(EyeXHandle behavior, EyeXGazePoint& params) = 0;
    virtual std::int32_t getFixationDataEventParams(EyeXHandle behavior, EyeXFixation& params) = 0;
    virtual std::int32_t getAsyncDataContent(EyeXHandle asyncData, EyeXHandle& content) = 0;
    virtual std::int32_t getEventBehavior(EyeXHandle event, EyeXHandle& behavior, std::int32_t behaviorType) = 0;
    virtual std::int32_t disableConnection(EyeXContext context) = 0;
    virtual std::int32_t shutdownContext(EyeXContext context, std::int32_t timeoutMilliseconds, bool forced) = 0;
    virtual std::int32_t releaseContext(EyeXContext& context) = 0;
    virtual std::int32_t uninitializeEyeX() = 0;
    virtual std::int32_t getStateAsync(EyeXContext context, const char* statePath, EyeXAsyncDataHandler handler) = 0;
    virtual std::int32_t registerStateChangedHandler(EyeXContext context, EyeXTicket& ticket, const char* statePath,
                                                     EyeXAsyncDataHandler handler) = 0;
    virtual std::int32_t getStateValueAsInteger(EyeXHandle stateBag, const char* path, std::int32_t& value) = 0;
    virtual std::int32_t getStateValueAsSize2(EyeXHandle stateBag, const char* path, EyeXSize2& size) = 0;
    virtual std::int32_t unregisterConnectionStateChangedHandler(EyeXContext context, EyeXTicket ticket) = 0;
    virtual std::int32_t unregisterStateChangedHandler(EyeXContext context, EyeXTicket ticket) = 0;
};

} // namespace sorv::platform::devices
