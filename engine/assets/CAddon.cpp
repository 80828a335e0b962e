/*
 * Keeps add-ons in a map by name, updates them in a sweep and puts off destroying those removed
 * meanwhile. remove takes a module out of the map at once but hands it to m_retired, on which
 * updateAll holds a Call, so a module that removes itself does not lose its object while its
 * update still runs. Registration runs init before the module enters the map.
 */
#include "engine/assets/CAddon.hpp"

#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"

#include <utility>
#include <vector>

namespace sorv {

namespace {

// "アドオン: {name} {what}"
String AddonLine(const String& name, StringView what)
{
    String text(u"アドオン: ");
    text += name;
    text += what;
    return text;
}

} // namespace

CAddon::CAddon() = default;

CAddon::~CAddon() = default;

bool CAddon::updateAll()
{
    // The names are copied because an update may insert or erase entries, which would upset a walk
    // over the map itself. A new name added meanwhile waits for the next sweep.
    std::vector<String> names;
    names.reserve(m_modules.size());
    for (const auto& entry : m_modules)
    {
        names.push_back(entry.first);
    }
    const DeferredDestruction<IAddonModule>::Call call(m_retired);
    for (const String& name : names)
    {
        const auto found = m_modules.find(name);
        // A name removed since the snapshot is skipped. The first failure ends the sweep, so the
        // names after it get no update this time.
        if (found != m_modules.end() && !found->second->update())
        {
            Logger::WriteOnce(LogLevel::Fail, LogOnceId::AddonUpdateFailed,
                              AddonLine(name, u" の処理に失敗しました。"));
            return false;
        }
    }
    return true;
}

bool CAddon::registerAddon(std::unique_ptr<IAddonModule>& module)
{
    if (!module)
    {
        return false;
    }
    const String name = module->name();
    const auto taken = [&]
    {
        Logger::WriteOnce(LogLevel::Fail, LogOnceId::AddonAlreadyRegistered,
                          AddonLine(name, u" は既に登録されています。"));
        return false;
    };
    if (m_modules.contains(name))
    {
        return taken();
    }
    // When init fails, or the name is taken by the time it returns, module is not moved from and
    // stays with the caller.
    if (!module->init())
    {
        Logger::WriteOnce(LogLevel::Fail, LogOnceId::AddonInitFailed, AddonLine(name, u" の初期化に失敗しました。"));
        return false;
    }
    // Its init may have registered another of the same name.
    if (m_modules.contains(name))
    {
        return taken();
    }
    m_modules.emplace(name, std::move(module));
    return true;
}

void CAddon::remove(const String& name)
{
    const auto found = m_modules.find(name);
    if (found == m_modules.end())
    {
        return;
    }
    // Moved out before the erase, so the name is already free if the module's destructor calls
    // back into the registry.
    std::unique_ptr<IAddonModule> module = std::move(found->second);
    m_modules.erase(found);
    m_retired.retire(std::move(module));
}

bool CAddon::isRegistered(const String& name) const
{
    return m_modules.contains(name);
}

IAddonModule* CAddon::get(const String& name)
{
    const auto found = m_modules.find(name);
    return found != m_modules.end() ? found->second.get() : nullptr;
}

} // namespace sorv
