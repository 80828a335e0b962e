#pragma once
// What every asset kind's data holds besides how to make its object: its
// tags, its AssetFlags and the program's hooks for its three steps.

#include "engine/assets/AssetHook.hpp"
#include "engine/assets/IAsset.hpp"
#include "engine/core/Types.hpp"

#include <utility>

namespace sorv {

template <class Data> class AssetData : public IAsset
{
public:
    using Hook = AssetHook<Data>;

    const Array<String>& tags() const override { return tagList; }

    Array<String> tagList;
    // AssetFlags.
    uint32 flags;
    Hook preloadHook;
    Hook updateHook;
    Hook releaseHook;

protected:
    // The release of every kind: the hook, or the held object dropped (a
    // file watch stays).
    template <class Object> bool releaseHeld(Object& held)
    {
        if (releaseHook)
        {
            return releaseHook(static_cast<Data&>(*this));
        }
        held.release();
        return true;
    }

    AssetData(const Array<String>& tags, uint32 flags, Hook preloadHook, Hook updateHook, Hook releaseHook)
        : tagList(tags), flags(flags), preloadHook(std::move(preloadHook)), updateHook(std::move(updateHook)),
          releaseHook(std::move(releaseHook))
    {
    }
};

} // namespace sorv
