#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the internet and network services.

#include "engine/core/ISorvantInternet.hpp"

namespace sorv {

class CInternet : public ISorvantInternet
{
};

} // namespace sorv
