#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with drag and drop in the window subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantDragdrop.hpp"

namespace sorv {

class CDragdrop : public ISorvantDragdrop
{
public:
    bool init() override { return true; }
};

} // namespace sorv
