#pragma once
// Scaffolding: no QR codes are built yet; the engine makes it to keep its component table whole.

#include "engine/graphics/ISorvantQR.hpp"

namespace sorv {

class CQR : public ISorvantQR
{
};

} // namespace sorv
