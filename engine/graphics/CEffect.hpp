#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the effects of the graphics subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/graphics/ISorvantEffect.hpp"

namespace sorv {

class CEffect : public ISorvantEffect
{
public:
    bool init() override { return true; }
};

} // namespace sorv
