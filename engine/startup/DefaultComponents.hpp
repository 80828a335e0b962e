#pragma once
// The program's engine components, one real class per slot, on the given
// back ends. Components of subsystems that are not built yet are their
// scaffolding, which each subsystem replaces in its own folder.

#include "engine/core/ComponentFactories.hpp"
#include "engine/startup/ComponentBackends.hpp"

namespace sorv {

ComponentFactories DefaultComponents(const ComponentBackends& backends = DesktopBackends());

} // namespace sorv
