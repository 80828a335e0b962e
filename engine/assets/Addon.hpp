#pragma once
// The program's way to its add-ons (application thread).

#include "engine/assets/IAddonModule.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv::Addon {

// Takes the add-on when its name is new and its init() succeeds (false
// otherwise, logged; the caller keeps it).
[[nodiscard]] bool Register(std::unique_ptr<IAddonModule>& module);
void Remove(const String& name);
bool IsRegistered(const String& name);
// Null when there is none of that name.
IAddonModule* Get(const String& name);

} // namespace sorv::Addon
