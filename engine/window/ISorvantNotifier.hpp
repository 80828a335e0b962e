#pragma once
// Scaffolding. The interface holds only what the message boxes of the
// engine's start-up and frame need of the one-slot UI-request mailbox. The
// full interface comes with the mailbox of the window subsystem, which
// replaces this file.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantNotifier : public ISorvantComponent
{
public:
    // Application thread: posts a request of the kind.
    virtual void request(int32 kind) = 0;
    // UI thread: the kind of the pending request, else 0.
    virtual int32 pendingKind() const = 0;
    // UI thread: finishes the pending request with its result.
    virtual void complete(int32 result) = 0;
    // Application thread: empty while the request is pending, else the result.
    virtual Optional<int32> poll() const = 0;
};

} // namespace sorv
