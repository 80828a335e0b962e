#pragma once
// The add-ons, owned by name. Application thread only.

#include "engine/assets/IAddonModule.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

class ISorvantAddon : public ISorvantComponent
{
public:
    // Every add-on's update() until one fails (logged once a run); the
    // frame's result.
    virtual bool updateAll() = 0;
    // Takes the add-on from the owner when its name is new and its init()
    // succeeds; otherwise the owner keeps it.
    [[nodiscard]] virtual bool registerAddon(std::unique_ptr<IAddonModule>& module) = 0;
    // Destroys the add-on of that name, if any.
    virtual void remove(const String& name) = 0;
    virtual bool isRegistered(const String& name) const = 0;
    // Null when there is none of that name.
    virtual IAddonModule* get(const String& name) = 0;
};

} // namespace sorv
