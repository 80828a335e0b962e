#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the clipboard of the window subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantClipboard.hpp"

namespace sorv {

class CClipboard : public ISorvantClipboard
{
public:
    bool init() override { return true; }
};

} // namespace sorv
