#pragma once
// The splash component: the start-up image shown on a thread of its own
// until the first frame.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantSplash : public ISorvantComponent
{
public:
    // Starts the splash thread. Called once.
    virtual void start() = 0;
    // Ends the splash and waits for its thread; later calls return at once.
    // The argument is ignored (callers pass 1).
    virtual void stop(int32 unused) = 0;
};

} // namespace sorv
