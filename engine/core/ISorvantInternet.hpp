#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with the internet and network services, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantInternet : public ISorvantComponent
{
};

} // namespace sorv
