#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the cursor support of the window subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantCursor.hpp"

namespace sorv {

class CCursor : public ISorvantCursor
{
public:
    bool init() override { return true; }
    void draw() override {}
};

} // namespace sorv
