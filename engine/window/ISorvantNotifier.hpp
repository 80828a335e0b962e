#pragma once
// The one-slot mailbox through which other threads have the UI thread run a
// request and wait for it: three atomic values (pending, kind, result),
// written so that each side sees the other's stores.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

class ISorvantNotifier : public ISorvantComponent
{
public:
    // Requester: posts a request of the kind (result 0, then the kind, then
    // pending).
    virtual void request(int32 kind) = 0;
    // UI thread: the kind of the pending request, else 0.
    virtual int32 pendingKind() const = 0;
    // UI thread: finishes the pending request with its result (kind 0, then
    // the result, then pending cleared last).
    virtual void complete(int32 result) = 0;
    // Requester: empty while the request is pending, else the result.
    virtual Optional<int32> poll() const = 0;

    // UI thread: runs the request of the kind (UIRequestKind.hpp) and
    // returns its result; 0 for a kind it does not know.
    virtual int32 execute(int32 kind) = 0;
    // Any thread: one whole request. `storeArguments` runs first and
    // `takeResults` after the UI thread has executed it, both while this
    // requester holds the mailbox, so no other requester's arguments come
    // between. Off the UI thread the requester polls every 25 ms; on it the
    // request runs at once. Empty, and `takeResults` not called, when the
    // request could not run because the UI thread has stopped serving.
    virtual Optional<int32> send(int32 kind, const std::function<void()>& storeArguments,
                                 const std::function<void()>& takeResults) = 0;
    // Any thread: runs the call on the UI thread (UIRequestKind::Call) and
    // waits for it; false when it could not run.
    [[nodiscard]] virtual bool call(const std::function<void()>& call) = 0;
    // UI thread, when its loop ends: the waiting request and every later
    // one from another thread fail instead of waiting for ever.
    virtual void stop() = 0;
};

} // namespace sorv
