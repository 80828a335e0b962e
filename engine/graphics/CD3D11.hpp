#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the graphics subsystem. Until then its start
// succeeds and its per-frame calls do nothing.

#include "engine/graphics/ISorvantGraphics.hpp"

namespace sorv {

class CD3D11 : public ISorvantGraphics
{
public:
    bool init() override { return true; }
    bool flush() override { return true; }
    bool present() override { return true; }
    void clear() override {}
};

} // namespace sorv
