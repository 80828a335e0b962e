#pragma once
// What the public asset handles share: registering a new asset of their
// kind and fetching the registered one of their kind by name.

#include "engine/core/SorvantEngine.hpp"
#include "engine/text_gui/ISorvantAsset.hpp"

#include <memory>

namespace sorv::AssetAccess
{

inline ISorvantAsset* Registry()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetAsset() : nullptr;
}

// A refused asset (a duplicate name) is destroyed before this returns.
inline bool Register(const String& group, const String& name, std::unique_ptr<IAsset> asset, bool preloadNow)
{
    ISorvantAsset* registry = Registry();
    return registry && registry->registerAsset(group, name, asset, preloadNow);
}

// The loaded asset when it is registered and of the kind's class; null
// otherwise (a name of another kind in the group included).
template <class Data> Data* Fetch(const String& group, const String& name)
{
    ISorvantAsset* registry = Registry();
    return registry ? dynamic_cast<Data*>(registry->get(group, name)) : nullptr;
}

} // namespace sorv::AssetAccess
