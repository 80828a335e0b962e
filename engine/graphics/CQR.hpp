#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with QR codes in the graphics subsystem.

#include "engine/graphics/ISorvantQR.hpp"

namespace sorv {

class CQR : public ISorvantQR
{
};

} // namespace sorv
