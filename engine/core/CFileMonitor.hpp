#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the file monitor. Until then its start
// succeeds and its per-frame calls do nothing.

#include "engine/core/ISorvantFileMonitor.hpp"

namespace sorv {

class CFileMonitor : public ISorvantFileMonitor
{
public:
    bool init() override { return true; }
    void update() override {}
};

} // namespace sorv
