/*
 * Passes each call on to the running engine's add-on registry, looked up anew every time; without
 * an engine, Register and IsRegistered answer false, Get answers null and Remove does nothing.
 */
#include "engine/assets/Addon.hpp"

#include "engine/assets/ISorvantAddon.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv::Addon {

namespace {

ISorvantAddon* Addons()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetAddon() : nullptr;
}

} // namespace

bool Register(std::unique_ptr<IAddonModule>& module)
{
    ISorvantAddon* addons = Addons();
    // Without a registry the module is left untouched, so the caller still owns it.
    return addons && addons->registerAddon(module);
}

void Remove(const String& name)
{
    if (ISorvantAddon* addons = Addons())
    {
        addons->remove(name);
    }
}

bool IsRegistered(const String& name)
{
    ISorvantAddon* addons = Addons();
    return addons && addons->isRegistered(name);
}

IAddonModule* Get(const String& name)
{
    ISorvantAddon* addons = Addons();
    return addons ? addons->get(name) : nullptr;
}

} // namespace sorv::Addon
