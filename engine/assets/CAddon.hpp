#pragma once
// The add-ons by name. The frame's sweep walks a snapshot of the names and
// looks each up again, and an add-on removed while one is updating is
// destroyed after that update: an add-on may remove itself or others, or
// register more, from its update.

#include "engine/assets/DeferredDestruction.hpp"
#include "engine/assets/ISorvantAddon.hpp"

#include <unordered_map>

namespace sorv {

class CAddon : public ISorvantAddon
{
public:
    CAddon();
    ~CAddon() override;

    bool updateAll() override;
    [[nodiscard]] bool registerAddon(std::unique_ptr<IAddonModule>& module) override;
    void remove(const String& name) override;
    bool isRegistered(const String& name) const override;
    IAddonModule* get(const String& name) override;

private:
    DeferredDestruction<IAddonModule> m_retired;
    std::unordered_map<String, std::unique_ptr<IAddonModule>> m_modules;
};

} // namespace sorv
