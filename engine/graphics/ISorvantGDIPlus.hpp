#pragma once
// Scaffolding: the GDI+ bridge is not built yet; it holds only what the engine's start-up and frame call.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantGDIPlus : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
};

} // namespace sorv
