#pragma once
// Scaffolding: no GDI+ bridge is built yet; the engine makes it to keep its component table whole.

#include "engine/graphics/ISorvantGDIPlus.hpp"

namespace sorv {

class CGDIPlus : public ISorvantGDIPlus
{
public:
    [[nodiscard]] bool init() override { return true; }
};

} // namespace sorv
