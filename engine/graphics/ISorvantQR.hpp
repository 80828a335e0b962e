#pragma once
// Scaffolding: QR codes are not built yet; nothing calls it.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantQR : public ISorvantComponent
{
};

} // namespace sorv
