#pragma once
// The contacts of the last touch message and the primary contact, which
// drives the cursor. The window procedure records them on the UI thread;
// the input step reads them on the application thread, both under the
// recorder's mutex.

#include "engine/core/Array.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Point.hpp"
#include "engine/window/MouseState.hpp"
#include "platform/window/WindowMessage.hpp"

#include <mutex>

namespace sorv {

struct TouchContactsView
{
    Optional<uint32> primaryId;
    Array<RawTouch> contacts;
};

class TouchContacts
{
public:
    // UI thread. The contacts replace those of the previous message. The
    // first contact that is not lifting becomes the primary one when there
    // is none; lifting the primary contact clears it. Positions come in
    // hundredths of a screen pixel; clientOrigin is the client area's
    // top-left on the screen.
    void record(const platform::window::TouchInput* inputs, uint32 count, Point clientOrigin);

    TouchContactsView view() const;

private:
    mutable std::mutex m_mutex;
    Optional<uint32> m_primaryId;
    Array<RawTouch> m_contacts;
};

} // namespace sorv
