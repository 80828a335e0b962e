#pragma once
// An add-on: an object of the program that the engine updates at the end
// of every frame and that ends the program's frame loop by failing.

#include "engine/core/String.hpp"

namespace sorv {

class IAddonModule
{
public:
    virtual ~IAddonModule() = default;

    // Its key among the add-ons.
    virtual String name() const = 0;
    // Once, when it is registered; false refuses the registration.
    [[nodiscard]] virtual bool init() = 0;
    // Once a frame; false ends the frame loop.
    virtual bool update() = 0;

protected:
    IAddonModule() = default;
    IAddonModule(const IAddonModule&) = default;
    IAddonModule& operator=(const IAddonModule&) = default;
};

} // namespace sorv
