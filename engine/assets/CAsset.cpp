/*
 * Owns the assets, grouped and named, and runs their preload, update and release. lookUpGroup and
 * lookUpName search silently; findGroup and findAsset add a log entry on a miss. Assets may call
 * back into the registry from those three steps, so each step runs under a Call on m_retired, and
 * remove hands assets there instead of destroying them itself. No method here erases a group,
 * which lets Group pointers outlive changes to the assets inside.
 */
#include "engine/assets/CAsset.hpp"

#include "engine/assets/AssetMessages.hpp"
#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace sorv {

namespace {

template <class Word> Word WordAt(const char* bytes)
{
    // Copying the bytes allows a read at any alignment and avoids reading char16_t storage through
    // a pointer to another type.
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Equal names, the lengths compared first. Names are a few units long and
// fetched thousands of times a frame: their bytes are compared eight (or
// four) at a time, the last word overlapping the one before it, which
// costs less than a call of memcmp or a loop over the units.
bool SameName(const String& a, const String& b)
{
    const std::size_t size = a.size();
    if (size != b.size())
    {
        return false;
    }
    const auto* x = reinterpret_cast<const char*>(a.c_str());
    const auto* y = reinterpret_cast<const char*>(b.c_str());
    const std::size_t bytes = size * sizeof(char16_t);
    if (bytes >= 8)
    {
        // Five units are 10 bytes: the loop compares bytes 0 to 7, and the last word covers bytes
        // 2 to 9. At exactly 8 bytes the loop does not run and the last word is the whole name.
        for (std::size_t at = 0; at + 8 < bytes; at += 8)
        {
            if (WordAt<uint64>(x + at) != WordAt<uint64>(y + at))
            {
                return false;
            }
        }
        return WordAt<uint64>(x + bytes - 8) == WordAt<uint64>(y + bytes - 8);
    }
    // Two or three units: for 6 bytes the words cover bytes 0 to 3 and 2 to 5; for 4 bytes both
    // are the same word.
    if (bytes >= 4)
    {
        return WordAt<uint32>(x) == WordAt<uint32>(y) && WordAt<uint32>(x + bytes - 4) == WordAt<uint32>(y + bytes - 4);
    }
    // At most one unit is left here, and two empty names are equal without a read.
    return bytes == 0 || WordAt<uint16>(x) == WordAt<uint16>(y);
}

bool HasTag(const IAsset& asset, const String& tag)
{
    const Array<String>& tags = asset.tags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

void CAsset::WriteMissing(const String& text, int64 onceId)
{
    // EveryTime marks a miss to be logged on each call, as a warning. It must be ruled out before
    // the cast, since other values are taken as ids for WriteOnce.
    if (onceId == EveryTime)
    {
        Logger::Write(LogLevel::Warning, text);
    }
    else
    {
        Logger::WriteOnce(LogLevel::Fail, static_cast<uint32>(onceId), text);
    }
}

CAsset::CAsset() = default;

CAsset::~CAsset() = default;

CAsset::Group::iterator CAsset::lookUpName(Group& group, const String& name)
{
    // Groups hold a handful of assets, fetched thousands of times a frame:
    // comparing the few names costs less than hashing one.
    constexpr std::size_t FewAssets = 8;
    // Eight assets are still compared one by one; from nine on the map's hash is used. Both ways
    // give end() for a miss.
    if (group.size() > FewAssets)
    {
        return group.find(name);
    }
    auto entry = group.begin();
    while (entry != group.end() && !SameName(entry->first, name))
    {
        ++entry;
    }
    return entry;
}

CAsset::Group* CAsset::lookUpGroup(const String& group) const
{
    // Walks the index in the order the groups were made, without hashing the name.
    for (const GroupEntry& entry : m_groupIndex)
    {
        if (SameName(*entry.name, group))
        {
            return entry.assets;
        }
    }
    return nullptr;
}

CAsset::Group* CAsset::findGroup(const String& group, const Missing& missing)
{
    if (Group* assets = lookUpGroup(group))
    {
        return assets;
    }
    WriteMissing(AssetMessages::GroupMissing(group, missing.action), missing.groupOnceId);
    return nullptr;
}

IAsset* CAsset::findAsset(const String& group, const String& name, const Missing& missing)
{
    Group* assets = findGroup(group, missing);
    if (!assets)
    {
        // findGroup has already logged the miss, so a missing group does not also report a missing
        // name.
        return nullptr;
    }
    const auto found = lookUpName(*assets, name);
    if (found != assets->end())
    {
        return found->second.get();
    }
    WriteMissing(AssetMessages::NameMissing(group, name, missing.action), missing.nameOnceId);
    return nullptr;
}

template <class Visit> bool CAsset::sweep(Group& group, Visit&& visit)
{
    // A visit may register or remove assets, so the sweep walks copied names and looks each one up
    // again. Removed names are skipped, and new names are not visited.
    std::vector<String> names;
    names.reserve(group.size());
    for (const auto& entry : group)
    {
        names.push_back(entry.first);
    }
    // Opened before the first visit, so an asset that removes itself is kept until its running
    // method has returned.
    const Call call(m_retired);
    bool succeeded = true;
    for (const String& name : names)
    {
        const auto found = group.find(name);
        if (found != group.end() && !visit(*found->second))
        {
            // A failure is remembered but does not stop the sweep: the remaining assets are still
            // visited.
            succeeded = false;
        }
    }
    return succeeded;
}

void CAsset::remove(Group& group, Group::iterator entry)
{
    // The asset leaves the map and is counted before it is retired, so a destructor that calls
    // back finds the registry already up to date. The caller's iterator is invalid afterwards.
    std::unique_ptr<IAsset> asset = std::move(entry->second);
    group.erase(entry);
    ++m_removals;
    m_retired.retire(std::move(asset));
}

void CAsset::updateAll()
{
    // Assets may add groups while they update: the groups are taken first.
    std::vector<Group*> groups;
    groups.reserve(m_groups.size());
    for (auto& entry : m_groups)
    {
        groups.push_back(&entry.second);
    }
    const Call call(m_retired);
    for (Group* group : groups)
    {
        // Every visit answers true: an update that fails is the asset's own
        // to report.
        static_cast<void>(sweep(*group,
                                [](IAsset& asset)
                                {
                                    asset.update();
                                    return true;
                                }));
    }
}

bool CAsset::registerAsset(const String& group, const String& name, std::unique_ptr<IAsset>& asset, bool preloadNow)
{
    if (!asset)
    {
        return false;
    }
    // The null test comes first, so a null asset does not leave an empty group behind.
    const auto [entry, isNew] = m_groups.try_emplace(group);
    if (isNew)
    {
        // The index keeps addresses of the map's own key and value, so m_groups must not move its
        // elements as it grows. Each group enters the index once, when it is made.
        m_groupIndex.push_back({&entry->first, &entry->second});
    }
    Group& assets = entry->second;
    if (assets.contains(name))
    {
        Logger::Write(LogLevel::Fail, AssetMessages::NameTaken(group, name));
        return false;
    }
    // The reference is to the asset, not to its map entry, so it holds even if preload registers
    // more and the map rehashes.
    IAsset& added = *assets.emplace(name, std::move(asset)).first->second;
    if (!preloadNow)
    {
        return true;
    }
    const Call call(m_retired);
    // A false from here means that the load failed, yet the asset stays registered and the
    // caller's pointer is empty. After a taken name, the caller still owns the asset.
    return added.preload();
}

IAsset* CAsset::get(const String& group, const String& name)
{
    // The path of every fetch, thousands a frame, looks both names up in
    // place; only a missing one takes the path that writes it.
    Group* assets = lookUpGroup(group);
    // The default iterator only fills the place when there is no group; the test below checks
    // assets first and so never compares it.
    const auto found = assets ? lookUpName(*assets, name) : Group::iterator();
    if (!assets || found == assets->end()) [[unlikely]]
    {
        static constexpr Missing missing{AssetMessages::Fetching, LogOnceId::AssetGetGroupMissing,
                                         LogOnceId::AssetGetNameMissing};
        // Searches again only to log which of the two names is missing, and returns null.
        return findAsset(group, name, missing);
    }
    // The pointer is kept because preload may register assets, which can invalidate the iterator.
    IAsset* asset = found->second.get();
    const uint64 removals = m_removals;
    const Call call(m_retired);
    // Runs on every fetch, whether or not the asset is loaded already; a failed load makes the
    // fetch null.
    if (!asset->preload())
    {
        return nullptr;
    }
    // An unchanged count, say 7 before and 7 after, proves that nothing was removed, which spares
    // the usual fetch a second lookup.
    if (m_removals == removals)
    {
        return asset;
    }
    // Its loading removed assets, perhaps this one (groups stay).
    const auto still = assets->find(name);
    // The name alone is not enough, as another asset may have taken it during the load. The old
    // one is still held by m_retired, so its address cannot have been reused.
    return still != assets->end() && still->second.get() == asset ? asset : nullptr;
}

bool CAsset::isRegistered(const String& group, const String& name) const
{
    const Group* assets = lookUpGroup(group);
    return assets && assets->contains(name);
}

bool CAsset::preload(const String& group, const String& name)
{
    static constexpr Missing missing{AssetMessages::Preloading, LogOnceId::AssetPreloadGroupMissing,
                                     LogOnceId::AssetPreloadNameMissing};
    IAsset* asset = findAsset(group, name, missing);
    if (!asset)
    {
        return false;
    }
    const Call call(m_retired);
    return asset->preload();
}

bool CAsset::release(const String& group, const String& name)
{
    static constexpr Missing missing{AssetMessages::Releasing, LogOnceId::AssetReleaseGroupMissing,
                                     LogOnceId::AssetReleaseNameMissing};
    IAsset* asset = findAsset(group, name, missing);
    if (!asset)
    {
        return false;
    }
    const Call call(m_retired);
    return asset->release();
}

bool CAsset::sweepByTag(const String& group, const String& tag, const Missing& missing, bool (IAsset::*operation)())
{
    Group* assets = findGroup(group, missing);
    if (!assets)
    {
        return false;
    }
    return sweep(*assets,
                 [&](IAsset& asset)
                 {
                     const Array<String>& tags = asset.tags();
                     // The operation runs once for each time the tag is listed: an asset tagged
                     // "ui" twice is visited twice. Counting first fixes the number before any
                     // operation runs. An asset without the tag counts as a success, so a group
                     // with no match answers true.
                     const auto visits = std::count(tags.begin(), tags.end(), tag);
                     bool succeeded = true;
                     for (auto i = visits; i > 0; --i)
                     {
                         if (!(asset.*operation)())
                         {
                             succeeded = false;
                         }
                     }
                     return succeeded;
                 });
}

bool CAsset::sweepAll(const String& group, const Missing& missing, bool (IAsset::*operation)())
{
    Group* assets = findGroup(group, missing);
    // A missing group answers false, an empty one true.
    return assets && sweep(*assets, [&](IAsset& asset) { return (asset.*operation)(); });
}

bool CAsset::preloadByTag(const String& group, const String& tag)
{
    // Only the group is looked up by name on this path, so the last id is not used.
    static constexpr Missing missing{AssetMessages::Preloading, LogOnceId::AssetPreloadByTagGroupMissing, EveryTime};
    return sweepByTag(group, tag, missing, &IAsset::preload);
}

bool CAsset::preloadAll(const String& group)
{
    static constexpr Missing missing{AssetMessages::Preloading, LogOnceId::AssetPreloadAllGroupMissing, EveryTime};
    return sweepAll(group, missing, &IAsset::preload);
}

bool CAsset::releaseByTag(const String& group, const String& tag)
{
    static constexpr Missing missing{AssetMessages::Releasing, LogOnceId::AssetReleaseByTagGroupMissing, EveryTime};
    return sweepByTag(group, tag, missing, &IAsset::release);
}

bool CAsset::releaseAll(const String& group)
{
    static constexpr Missing missing{AssetMessages::Releasing, LogOnceId::AssetReleaseAllGroupMissing, EveryTime};
    return sweepAll(group, missing, &IAsset::release);
}

void CAsset::unregister(const String& group, const String& name)
{
    static constexpr Missing missing{AssetMessages::Unregistering, EveryTime, EveryTime};
    if (!findAsset(group, name, missing))
    {
        return;
    }
    // The group must exist, since findAsset has just found the asset in it.
    Group& assets = *lookUpGroup(group);
    remove(assets, assets.find(name));
}

void CAsset::unregisterByTag(const String& group, const String& tag)
{
    static constexpr Missing missing{AssetMessages::Unregistering, EveryTime, EveryTime};
    Group* assets = findGroup(group, missing);
    if (!assets)
    {
        return;
    }
    // Names are gathered first because remove erases from the map that this loop walks.
    std::vector<String> matching;
    for (const auto& [name, asset] : *assets)
    {
        if (HasTag(*asset, tag))
        {
            matching.push_back(name);
        }
    }
    for (const String& name : matching)
    {
        // A destructor may have taken others with it.
        if (const auto found = assets->find(name); found != assets->end())
        {
            remove(*assets, found);
        }
    }
}

void CAsset::unregisterAll(const String& group)
{
    static constexpr Missing missing{AssetMessages::Unregistering, EveryTime, EveryTime};
    Group* assets = findGroup(group, missing);
    if (!assets)
    {
        return;
    }
    // Swapping empties the group before any asset is retired. Destructors that call back see none
    // of the old assets, and one they register goes into the live group and survives.
    Group taken;
    taken.swap(*assets);
    // begin() is taken anew each time because remove has erased the entry.
    for (auto entry = taken.begin(); entry != taken.end(); entry = taken.begin())
    {
        remove(taken, entry);
    }
}

} // namespace sorv
