#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the IME support of the window subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantIME.hpp"

namespace sorv {

class CIME : public ISorvantIME
{
public:
    bool init() override { return true; }
};

} // namespace sorv
