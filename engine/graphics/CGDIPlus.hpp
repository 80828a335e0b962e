#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the image bridge of the graphics subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/graphics/ISorvantGDIPlus.hpp"

namespace sorv {

class CGDIPlus : public ISorvantGDIPlus
{
public:
    [[nodiscard]] bool init() override { return true; }
};

} // namespace sorv
