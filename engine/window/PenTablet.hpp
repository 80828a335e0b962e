#pragma once
// The pen tablet: pressure and orientation of the pen read from the
// driver's packet queue once per frame. Without the driver's library the
// tablet logs once that it is not available.

#include "engine/core/String.hpp"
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
    String libraryName() const;

    std::unique_ptr<platform::devices::PenTabletRuntime> m_runtime;
    bool m_loadTried = false;
    PenTabletState m_state;
};

} // namespace sorv
