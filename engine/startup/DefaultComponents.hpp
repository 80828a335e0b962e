#pragma once
// The program's engine components, one real class per slot. Components of
// subsystems that are not built yet are their scaffolding, which each
// subsystem replaces in its own folder.

#include "engine/core/ComponentFactories.hpp"

namespace sorv {

ComponentFactories DefaultComponents();

} // namespace sorv
