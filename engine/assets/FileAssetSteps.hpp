#pragma once
// The preload and update of the asset kinds made from a file (sounds and
// textures), which differ only in how their object is made: the data has
// `path`, `monitor`, `flags` and its hooks, and `held` is its object.

#include "engine/assets/AssetFileWatch.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/core/FileSystem.hpp"

namespace sorv::FileAssetSteps {

// make() gives the object made from the file.
template <class Data, class Object, class Make> [[nodiscard]] bool Preload(Data& data, Object& held, Make make)
{
    if (!held.isEmpty())
    {
        return true;
    }
    if (data.preloadHook)
    {
        return data.preloadHook(data);
    }
    // A missing file is the program's affair: no line of ours.
    if (!FileSystem::Exists(data.path))
    {
        return false;
    }
    held = make();
    if (held.isEmpty())
    {
        return false;
    }
    AssetFileWatch::Start(data.monitor, data.path);
    return true;
}

// remake() replaces the object by one made from the file as it is now; the
// file is watched again afterwards, also when that failed, so that the next
// good write is seen.
template <class Data, class Object, class Remake> bool Update(Data& data, const Object& held, Remake remake)
{
    if ((data.flags & AssetFlags::ReloadOnChange) == 0)
    {
        return true;
    }
    if (data.updateHook)
    {
        return data.updateHook(data);
    }
    // An object never loaded is not reloaded.
    if (held.isEmpty() || data.path.isEmpty())
    {
        return true;
    }
    if (AssetFileWatch::TakeModification(data.monitor))
    {
        remake();
        AssetFileWatch::Start(data.monitor, data.path);
    }
    return !held.isEmpty();
}

} // namespace sorv::FileAssetSteps
