#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the eye tracker of the window subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantTobiiEyeX.hpp"

namespace sorv {

class CTobiiEyeX : public ISorvantTobiiEyeX
{
public:
    void update() override {}
};

} // namespace sorv
