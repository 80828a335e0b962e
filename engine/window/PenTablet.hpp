#pragma once
// The pen tablet, which has no driver here: the runtime never loads, so the
// tablet logs that it is not available. With a driver, pressure and
// orientation of the pen are read from its packet queue once per frame.

#include "engine/window/PenTabletState.hpp"
#include "platform/devices/PenTabletRuntime.hpp"

#include <memory>

namespace sorv {

class PenTablet
{
public:
    // A null runtime means no driver.
    explicit PenTablet(std::unique_ptr<platform::devices::PenTabletRuntime> runtime);
    // Closes the context when one is open.
    ~PenTablet();
    PenTablet(const PenTablet&) = delete;
    PenTablet& operator=(const PenTablet&) = delete;

    void init(void* window);
    void update(void* window, bool deviceChanged);
    const PenTabletState& state() const { return m_state; }

private:
    void openContext(void* window);

    std::unique_ptr<platform::devices::PenTabletRuntime> m_runtime;
    bool m_loadTried = false;
    PenTabletState m_state;
};

} // namespace sorv
