#pragma once
// Scaffolding: 3D rendering is not built yet; nothing calls it.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantModel : public ISorvantComponent
{
};

} // namespace sorv
