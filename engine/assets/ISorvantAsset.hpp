#pragma once
// The asset registry: assets registered once under a group ("Font",
// "Texture", ...) and a name, fetched by them later and loaded on first
// use. Group and asset names are exact sequences of UTF-16 units. The
// registry does not interpret group names; each asset kind checks the class
// of what it fetches. Application thread only.

#include "engine/assets/IAsset.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

class ISorvantAsset : public ISorvantComponent
{
public:
    // Every asset's update() once, results ignored; once per frame, after
    // the file monitor recorded the frame's changes.
    virtual void updateAll() = 0;
    // Takes the asset from the owner unless the name is already registered
    // in the group (logged; the owner keeps it). With preloadNow, the result
    // is the asset's preload(), and a failed one stays registered.
    [[nodiscard]] virtual bool registerAsset(const String& group, const String& name, std::unique_ptr<IAsset>& asset,
                                             bool preloadNow) = 0;
    // The asset, loaded; null when it is missing (logged once) or does not
    // load. The pointer lives until the asset is unregistered.
    virtual IAsset* get(const String& group, const String& name) = 0;
    // Writes nothing.
    virtual bool isRegistered(const String& group, const String& name) const = 0;
    [[nodiscard]] virtual bool preload(const String& group, const String& name) = 0;
    // Visits an asset once for every entry of its tags equal to tag; true
    // when no visit failed (and when nothing matched).
    [[nodiscard]] virtual bool preloadByTag(const String& group, const String& tag) = 0;
    [[nodiscard]] virtual bool preloadAll(const String& group) = 0;
    virtual bool release(const String& group, const String& name) = 0;
    virtual bool releaseByTag(const String& group, const String& tag) = 0;
    virtual bool releaseAll(const String& group) = 0;
    virtual void unregister(const String& group, const String& name) = 0;
    // Every asset of the group with at least one tag equal to tag.
    virtual void unregisterByTag(const String& group, const String& tag) = 0;
    // The group stays, empty.
    virtual void unregisterAll(const String& group) = 0;
};

} // namespace sorv
