#pragma once
// The asset registry: per group, the assets by name, owned here. Every
// sweep over assets walks a snapshot of the names and looks each up again,
// and an asset removed while a call into an asset runs is destroyed only
// after that call, so assets may register and unregister (themselves
// included) from their own preload, update and release.

#include "engine/assets/DeferredDestruction.hpp"
#include "engine/assets/ISorvantAsset.hpp"

#include <unordered_map>
#include <vector>

namespace sorv {

class CAsset : public ISorvantAsset
{
public:
    CAsset();
    ~CAsset() override;

    void updateAll() override;
    [[nodiscard]] bool registerAsset(const String& group, const String& name, std::unique_ptr<IAsset>& asset,
                                     bool preloadNow) override;
    IAsset* get(const String& group, const String& name) override;
    bool isRegistered(const String& group, const String& name) const override;
    [[nodiscard]] bool preload(const String& group, const String& name) override;
    [[nodiscard]] bool preloadByTag(const String& group, const String& tag) override;
    [[nodiscard]] bool preloadAll(const String& group) override;
    bool release(const String& group, const String& name) override;
    bool releaseByTag(const String& group, const String& tag) override;
    bool releaseAll(const String& group) override;
    void unregister(const String& group, const String& name) override;
    void unregisterByTag(const String& group, const String& tag) override;
    void unregisterAll(const String& group) override;

private:
    using Group = std::unordered_map<String, std::unique_ptr<IAsset>>;
    using Call = DeferredDestruction<IAsset>::Call;

    // How a missing group or name is written for one operation: at level
    // Fail once under its id, or (id EveryTime) as a warning every time.
    struct Missing
    {
        StringView action;
        int64 groupOnceId;
        int64 nameOnceId;
    };
    static constexpr int64 EveryTime = -1;
    static void WriteMissing(const String& text, int64 onceId);

    // The entry of the name, or end(); writes nothing.
    static Group::iterator lookUpName(Group& group, const String& name);
    // Null when the group was never registered into; writes nothing.
    Group* lookUpGroup(const String& group) const;
    // Null when the group was never registered into (written).
    Group* findGroup(const String& group, const Missing& missing);
    // The asset of the name, or null (written).
    IAsset* findAsset(const String& group, const String& name, const Missing& missing);
    // Calls visit on every asset of the group that is still registered
    // when its turn comes; true when every visit returned true.
    template <class Visit> [[nodiscard]] bool sweep(Group& group, Visit&& visit);
    // The operation once for every tag of an asset equal to tag.
    [[nodiscard]] bool sweepByTag(const String& group, const String& tag, const Missing& missing,
                                  bool (IAsset::*operation)());
    [[nodiscard]] bool sweepAll(const String& group, const Missing& missing, bool (IAsset::*operation)());
    // Takes the entry out of its group, then destroys its asset (after the
    // running call into assets, if any).
    void remove(Group& group, Group::iterator entry);

    DeferredDestruction<IAsset> m_retired;
    // Groups are never removed, so a group's map stays where it is while
    // other groups are added.
    std::unordered_map<String, Group> m_groups;
    // The groups in the order they came, searched one by one: there are
    // few (one per asset kind), and every fetch looks one up.
    struct GroupEntry
    {
        const String* name;
        Group* assets;
    };
    std::vector<GroupEntry> m_groupIndex;
    // Counts removals, so that get() looks its asset up again only when
    // its loading removed any.
    uint64 m_removals = 0;
};

} // namespace sorv
