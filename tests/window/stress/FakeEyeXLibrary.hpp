/*
 * Plays the native library with a table of numbered objects, a list of the calls made and a set of
 * entry points told to fail. A call such as createContext asks answer() for its result and makes a
 * handle or stores a handler only on success. Data then flows the other way: deliver() wraps an
 * event or state in a handle and calls the stored handler, which reads it back through the
 * client's getters before the handle is freed. One mutex guards the private tables, and handlers
 * run without it, because they call back into the library. The public fields load and
 * stateToAnswer lie outside that lock, so set them before other threads use the library.
 */
#pragma once
// An eye tracker's client library for tests. The library (the state and the
// registered handlers) is shared by the test and the client the component
// owns, so the test can go on calling handlers after the component is gone,
// as the real library's threads may. Any thread may deliver events, states
// and connection changes; each builds its asynchronous data, calls the
// handler and frees the data again.

#include "platform/devices/EyeXClient.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorv::test {

class FakeEyeXLibrary
{
public:
    using Handle = platform::devices::EyeXHandle;
    // Appears in the log as 536872195 where the component prints the code. The client's ok()
    // accepts nothing but Ok, so a different value here would count as a failure as well, but the
    // expected log text would no longer match.
    static constexpr std::int32_t Failed = 0x20000503;

    // The client reads this when the component loads the library, so a test has to set it before
    // start().
    platform::devices::RuntimeLoad load = platform::devices::RuntimeLoad::Loaded;

    // The parts that are filled decide which behaviors the event has: getEventBehavior fails for
    // an empty one.
    struct Event
    {
        std::optional<platform::devices::EyeXEyePosition> eyes;
        std::optional<platform::devices::EyeXGazePoint> gaze;
        std::optional<platform::devices::EyeXFixation> fixation;
    };
    // An empty field makes its getter fail, so a state holding just a presence reports no sizes.
    // resultCode is what the data says of itself, apart from whether the calls that read it
    // succeed.
    struct State
    {
        std::int32_t resultCode = platform::devices::EyeXResult::Ok;
        std::optional<platform::devices::EyeXSize2> displaySize;
        std::optional<platform::devices::EyeXSize2> screenBounds;
        std::optional<std::int32_t> presence;
    };

    // The entry point (by its name without "tx") answers a failure.
    void fail(const std::string& entry)
    {
        std::lock_guard lock(m_mutex);
        // A name stays in the set for the life of the library, so a test that tries several
        // failures takes a new library for each. The name has to match the client's string
        // exactly; a misspelt one makes nothing fail.
        m_failing.insert(entry);
    }
    // The call is recorded before its result is chosen, so callsOf() counts failed attempts too.
    std::int32_t answer(const std::string& entry)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(entry);
        return m_failing.count(entry) ? Failed : platform::devices::EyeXResult::Ok;
    }
    int callsOf(const std::string& entry) const
    {
        std::lock_guard lock(m_mutex);
        return int(std::count(m_calls.begin(), m_calls.end(), entry));
    }
    // Registered and requested paths in one list, in the order they came, returned as a copy so
    // the caller can read it without the lock.
    std::vector<std::string> statePaths() const
    {
        std::lock_guard lock(m_mutex);
        return m_statePaths;
    }

    // Objects of the library that are out: made and not yet released.
    int live() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_objects.size());
    }
    // Handles count up from 1 and are not used again, so 0 can mean no object and a stale handle
    // cannot meet a newer object. Without arguments it makes a plain object, such as a context or
    // a snapshot.
    Handle make(std::optional<Event> event = {}, std::optional<State> state = {}, std::int32_t behavior = 0)
    {
        std::lock_guard lock(m_mutex);
        const Handle handle = ++m_next;
        m_objects[handle] = {std::move(event), std::move(state), behavior};
        return handle;
    }
    // Erasing a handle that is not in the table, 0 included, does nothing.
    void release(Handle handle)
    {
        std::lock_guard lock(m_mutex);
        m_objects.erase(handle);
    }
    // Copies the contents out under the lock, so the caller holds nothing that another thread's
    // release() could take away. Parts the object lacks come back as defaults: an event's handle
    // yields a State whose resultCode is Ok. When the handle is unknown the outputs stay as they
    // were.
    bool find(Handle handle, Event& event, State& state, std::int32_t& behavior) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
        {
            return false;
        }
        event = found->second.event.value_or(Event{});
        state = found->second.state.value_or(State{});
        behavior = found->second.behavior;
        return true;
    }

    // There is one slot, and a new handler replaces the one before. Nothing empties it again,
    // which is what lets a test call the handler after the component has gone.
    void registerConnection(platform::devices::EyeXConnectionStateHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_connection = std::move(handler);
    }
    void registerEvents(platform::devices::EyeXAsyncDataHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_events = std::move(handler);
    }
    void registerState(const std::string& path, platform::devices::EyeXAsyncDataHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_statePaths.push_back(path);
        // One handler is kept whatever the path, so sendState() calls the one registered last.
        m_states = std::move(handler);
    }
    // A state request: answered at once, on the caller's thread.
    void askState(const std::string& path, const platform::devices::EyeXAsyncDataHandler& handler)
    {
        {
            // The lock ends with this block. deliver() takes the same mutex in make(), and a
            // std::mutex locked twice by one thread would hang.
            std::lock_guard lock(m_mutex);
            m_statePaths.push_back(path);
        }
        deliver(handler, {}, stateToAnswer);
    }

    // What the library calls, from the caller's thread.
    void connect(std::int32_t state = platform::devices::EyeXConnected)
    {
        // Copied under the lock and called outside it: on a connection the component commits its
        // snapshot and asks for the state, and both calls lock m_mutex again in answer().
        platform::devices::EyeXConnectionStateHandler handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_connection;
        }
        if (handler)
        {
            handler(state);
        }
    }
    void sendEvent(const Event& event) { deliver(copyOf(m_events), event, {}); }
    void sendState(const State& state) { deliver(copyOf(m_states), {}, state); }

    // Answered to a state request.
    State stateToAnswer;

private:
    // One shape for every handle. A plain object leaves event and state empty; behavior is set for
    // handles from getEventBehavior.
    struct Object
    {
        std::optional<Event> event;
        std::optional<State> state;
        std::int32_t behavior = 0;
    };

    // Takes the member by reference, so the handler itself is first read here, under the lock.
    // Passing m_events by value would copy it before the lock is held, against a registration on
    // another thread.
    platform::devices::EyeXAsyncDataHandler copyOf(const platform::devices::EyeXAsyncDataHandler& handler)
    {
        std::lock_guard lock(m_mutex);
        return handler;
    }
    void deliver(const platform::devices::EyeXAsyncDataHandler& handler, std::optional<Event> event,
                 std::optional<State> state)
    {
        // Before a handler is registered an event or state is dropped, and no handle is made for
        // it.
        if (!handler)
        {
            return;
        }
        const Handle data = make(event, state);
        // The handle is good only during this call, so the handler must take what it needs before
        // it returns. Content and behavior handles it asks for are objects of their own; if it
        // does not release them, live() stays above 0.
        handler(data);
        release(data);
    }

    // Mutable so that the const readers, such as live() and find(), can lock it.
    mutable std::mutex m_mutex;
    std::set<std::string> m_failing;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_statePaths;
    std::map<Handle, Object> m_objects;
    Handle m_next = 0;
    platform::devices::EyeXConnectionStateHandler m_connection;
    platform::devices::EyeXAsyncDataHandler m_events;
    platform::devices::EyeXAsyncDataHandler m_states;
};

// The client the component owns, on the shared library.
class FakeEyeXClient final : public platform::devices::EyeXClient
{
public:
    using Handle = platform::devices::EyeXHandle;
    using Context = platform::devices::EyeXContext;

    // Shares the library with the test, so the calls and live objects can still be read after the
    // component has destroyed this client.
    explicit FakeEyeXClient(std::shared_ptr<FakeEyeXLibrary> library) : m_library(std::move(library)) {}

    platform::devices::RuntimeLoad load() override { return m_library->load; }
    std::int32_t initializeEyeX() override { return m_library->answer("InitializeEyeX"); }
    std::int32_t createContext(Context& context, bool) override
    {
        const std::int32_t result = m_library->answer("CreateContext");
        // On failure the context becomes 0, which no object has as its handle.
        context = ok(result) ? m_library->make() : 0;
        return result;
    }
    std::int32_t createGlobalInteractorSnapshot(Context, const char*, Handle& snapshot, Handle& interactor) override
    {
        const std::int32_t result = m_library->answer("CreateGlobalInteractorSnapshot");
        // Success makes two handles, and the component has to release both. On failure the outputs
        // are left alone, unlike in createContext.
        if (ok(result))
        {
            snapshot = m_library->make();
            interactor = m_library->make();
        }
        return result;
    }
    std::int32_t createInteractorBehavior(Handle, Handle& behavior, std::int32_t) override
    {
        const std::int32_t result = m_library->answer("CreateInteractorBehavior");
        behavior = ok(result) ? m_library->make() : 0;
        return result;
    }
    // Makes no object, so there is nothing to release afterwards; the same goes for the fixation
    // data.
    std::int32_t createGazePointDataBehavior(Handle, std::int32_t) override
    {
        return m_library->answer("CreateGazePointDataBehavior");
    }
    std::int32_t createFixationDataBehavior(Handle, std::int32_t) override
    {
        return m_library->answer("CreateFixationDataBehavior");
    }
    // Sets the caller's handle to 0, so a second release through the same variable does nothing.
    // It succeeds in every case and is not recorded, so fail() has no effect on it.
    std::int32_t releaseObject(Handle& object) override
    {
        m_library->release(object);
        object = 0;
        return platform::devices::EyeXResult::Ok;
    }
    std::int32_t registerConnectionStateChangedHandler(Context, platform::devices::EyeXTicket& ticket,
                                                       platform::devices::EyeXConnectionStateHandler handler) override
    {
        const std::int32_t result = m_library->answer("RegisterConnectionStateChangedHandler");
        // A refused registration stores neither ticket nor handler. The tickets are fixed numbers,
        // 1 to 3 for the three kinds, and the unregister calls do not look at them.
        if (ok(result))
        {
            ticket = 1;
            m_library->registerConnection(std::move(handler));
        }
        return result;
    }
    std::int32_t registerEventHandler(Context, platform::devices::EyeXTicket& ticket,
                                      platform::devices::EyeXAsyncDataHandler handler) override
    {
        const std::int32_t result = m_library->answer("RegisterEventHandler");
        if (ok(result))
        {
            ticket = 2;
            m_library->registerEvents(std::move(handler));
        }
        return result;
    }
    std::int32_t enableConnection(Context) override { return m_library->answer("EnableConnection"); }
    std::int32_t getAsyncDataResultCode(Handle asyncData, std::int32_t& resultCode) override
    {
        FakeEyeXLibrary::Event event;
        FakeEyeXLibrary::State state;
        std::int32_t behavior = 0;
        if (!m_library->find(asyncData, event, state, behavior))
        {
            return FakeEyeXLibrary::Failed;
        }
        // Two results are in play: the return value tells whether the handle was known, resultCode
        // what the data reports. Data without a state reports Ok.
        resultCode = state.resultCode;
        return platform::devices::EyeXResult::Ok;
    }
    std::int32_t commitSnapshotAsync(Handle, platform::devices::EyeXAsyncDataHandler completion) override
    {
        const std::int32_t result = m_library->answer("CommitSnapshotAsync");
        // The completion runs on the caller's thread before this returns, so a component must not
        // hold a lock here that its completion also needs. An empty completion is allowed.
        if (ok(result) && completion)
        {
            const Handle data = m_library->make();
            completion(data);
            m_library->release(data);
        }
        return result;
    }
    std::int32_t getEyePositionDataEventParams(Handle behavior, platform::devices::EyeXEyePosition& params) override
    {
        FakeEyeXLibrary::Event event;
        // The comma expression copies the eyes out and then yields Ok. If the handle is unknown or
        // has no eyes, params keeps its old value. The two getters below work the same way.
        return read(behavior, event) && event.eyes ? (params = *event.eyes, Ok()) : FakeEyeXLibrary::Failed;
    }
    std::int32_t getGazePointDataEventParams(Handle behavior, platform::devices::EyeXGazePoint& params) override
    {
        FakeEyeXLibrary::Event event;
        return read(behavior, event) && event.gaze ? (params = *event.gaze, Ok()) : FakeEyeXLibrary::Failed;
    }
    std::int32_t getFixationDataEventParams(Handle behavior, platform::devices::EyeXFixation& params) override
    {
        FakeEyeXLibrary::Event event;
        return read(behavior, event) && event.fixation ? (params = *event.fixation, Ok()) : FakeEyeXLibrary::Failed;
    }
    std::int32_t getAsyncDataContent(Handle asyncData, Handle& content) override
    {
        FakeEyeXLibrary::Event event;
        FakeEyeXLibrary::State state;
        std::int32_t behavior = 0;
        if (!m_library->find(asyncData, event, state, behavior))
        {
            return FakeEyeXLibrary::Failed;
        }
        // A new handle with copies of the event and state, so it outlives the data it came from
        // and has to be released separately.
        content = m_library->make(event, state);
        return Ok();
    }
    std::int32_t getEventBehavior(Handle eventHandle, Handle& behavior, std::int32_t type) override
    {
        FakeEyeXLibrary::Event event;
        if (!read(eventHandle, event))
        {
            return FakeEyeXLibrary::Failed;
        }
        // With an event that has just a gaze point, asking for GazePoint gives a handle, while
        // asking for EyePosition or Fixation fails.
        const bool has = (type == platform::devices::EyeXBehavior::EyePosition && event.eyes) ||
                         (type == platform::devices::EyeXBehavior::GazePoint && event.gaze) ||
                         (type == platform::devices::EyeXBehavior::Fixation && event.fixation);
        if (!has)
        {
            return FakeEyeXLibrary::Failed;
        }
        behavior = m_library->make(event, {}, type);
        return Ok();
    }
    // Only recorded. The handlers stay stored, so events sent after a disconnect still reach them.
    std::int32_t disableConnection(Context) override { return m_library->answer("DisableConnection"); }
    std::int32_t shutdownContext(Context, std::int32_t, bool) override { return m_library->answer("ShutdownContext"); }
    std::int32_t releaseContext(Context& context) override
    {
        // The object is freed before the answer is chosen, so live() falls even when the test
        // makes this call fail.
        m_library->release(context);
        context = 0;
        return m_library->answer("ReleaseContext");
    }
    std::int32_t uninitializeEyeX() override { return m_library->answer("UninitializeEyeX"); }
    std::int32_t getStateAsync(Context, const char* statePath, platform::devices::EyeXAsyncDataHandler handler) override
    {
        const std::int32_t result = m_library->answer("GetStateAsync");
        if (ok(result))
        {
            // The handler has already run when getStateAsync returns, on the thread that asked.
            m_library->askState(statePath, handler);
        }
        return result;
    }
    std::int32_t registerStateChangedHandler(Context, platform::devices::EyeXTicket& ticket, const char* statePath,
                                             platform::devices::EyeXAsyncDataHandler handler) override
    {
        const std::int32_t result = m_library->answer("RegisterStateChangedHandler");
        if (ok(result))
        {
            ticket = 3;
            m_library->registerState(statePath, std::move(handler));
        }
        return result;
    }
    std::int32_t getStateValueAsInteger(Handle bag, const char* path, std::int32_t& value) override
    {
        FakeEyeXLibrary::State state;
        // Fails for another path and for a state without a presence; value is then left untouched.
        if (!readState(bag, state) || std::string(path) != "userPresence" || !state.presence)
        {
            return FakeEyeXLibrary::Failed;
        }
        value = *state.presence;
        return Ok();
    }
    std::int32_t getStateValueAsSize2(Handle bag, const char* path, platform::devices::EyeXSize2& size) override
    {
        FakeEyeXLibrary::State state;
        if (!readState(bag, state))
        {
            return FakeEyeXLibrary::Failed;
        }
        // The last branch is a temporary, so the whole expression yields a copy, which the const
        // reference keeps alive to the end of the function. An unknown path gives an empty value
        // and so the failure below.
        const std::optional<platform::devices::EyeXSize2>& value =
            std::string(path) == "eyeTracking.displaySize"    ? state.displaySize
            : std::string(path) == "eyeTracking.screenBounds" ? state.screenBounds
                                                              : std::optional<platform::devices::EyeXSize2>();
        if (!value)
        {
            return FakeEyeXLibrary::Failed;
        }
        size = *value;
        return Ok();
    }
    // The stored handler is left in place, as if a call were still on its way. The component has
    // to make late calls harmless by itself.
    std::int32_t unregisterConnectionStateChangedHandler(Context, platform::devices::EyeXTicket) override
    {
        return m_library->answer("UnregisterConnectionStateChangedHandler");
    }
    std::int32_t unregisterStateChangedHandler(Context, platform::devices::EyeXTicket) override
    {
        return m_library->answer("UnregisterStateChangedHandler");
    }

private:
    static std::int32_t Ok() { return platform::devices::EyeXResult::Ok; }
    static bool ok(std::int32_t result) { return result == Ok(); }
    // False when the handle is not in the table. A true result does not mean the event holds
    // anything, so callers test the part they want.
    bool read(Handle handle, FakeEyeXLibrary::Event& event)
    {
        FakeEyeXLibrary::State state;
        std::int32_t behavior = 0;
        return m_library->find(handle, event, state, behavior);
    }
    bool readState(Handle handle, FakeEyeXLibrary::State& state)
    {
        FakeEyeXLibrary::Event event;
        std::int32_t behavior = 0;
        return m_library->find(handle, event, state, behavior);
    }

    std::shared_ptr<FakeEyeXLibrary> m_library;
};

} // namespace sorv::test
