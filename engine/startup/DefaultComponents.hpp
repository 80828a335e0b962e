#pragma once
// The program's engine components, one real class per slot, on the given
// back ends.

#include "engine/core/ComponentFactories.hpp"
#include "engine/startup/ComponentBackends.hpp"

namespace sorv {

ComponentFactories DefaultComponents(const ComponentBackends& backends = DesktopBackends());

} // namespace sorv
