#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with QR codes in the graphics subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantQR : public ISorvantComponent
{
};

} // namespace sorv
