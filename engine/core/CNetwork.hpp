#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the internet and network services.

#include "engine/core/ISorvantNetwork.hpp"

namespace sorv {

class CNetwork : public ISorvantNetwork
{
};

} // namespace sorv
