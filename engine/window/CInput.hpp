#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the input hub of the window subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantInput.hpp"

namespace sorv {

class CInput : public ISorvantInput
{
public:
    bool init() override { return true; }
    void update() override {}
};

} // namespace sorv
