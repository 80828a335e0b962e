#pragma once
// What the public asset handles share: registering a new asset of their
// kind and fetching the registered one of their kind by name.

#include "engine/assets/ISorvantAsset.hpp"
#include "engine/core/SorvantEngine.hpp"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace sorv::AssetAccess {

inline ISorvantAsset* Registry()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetAsset() : nullptr;
}

// A refused asset (a duplicate name) is destroyed before this returns.
[[nodiscard]] inline bool Register(const String& group, const String& name, std::unique_ptr<IAsset> asset,
                                   bool preloadNow)
{
    ISorvantAsset* registry = Registry();
    return registry && registry->registerAsset(group, name, asset, preloadNow);
}

// The loaded asset when it is registered and of the kind's class; null
// otherwise (a name of another kind in the group included).
template <class Data> Data* Fetch(const String& group, const String& name)
{
    ISorvantAsset* registry = Registry();
    IAsset* asset = registry ? registry->get(group, name) : nullptr;
    if (!asset)
    {
        return nullptr;
    }
    // The kinds' classes are final: a test of the exact class is enough,
    // and cheaper than a cast that searches the class tree.
    static_assert(std::is_final_v<Data>);
    return typeid(*asset) == typeid(Data) ? static_cast<Data*>(asset) : nullptr;
}

// A copy of the object the kind's data holds (sharing its handle), or the
// kind's null object.
template <class Data, class Object> Object FetchHeld(const String& group, const String& name, Object Data::*held)
{
    const Data* data = Fetch<Data>(group, name);
    return data ? data->*held : Object();
}

} // namespace sorv::AssetAccess
