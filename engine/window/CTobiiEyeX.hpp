#pragma once
// Scaffolding: no eye tracker runtime here; the engine makes it to keep its component table whole.

#include "engine/window/ISorvantTobiiEyeX.hpp"

namespace sorv {

class CTobiiEyeX : public ISorvantTobiiEyeX
{
public:
    void update() override {}
};

} // namespace sorv
