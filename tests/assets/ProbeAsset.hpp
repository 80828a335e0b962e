#pragma once
// An asset for the registry's tests: it counts its calls and its
// destruction, answers as scripted, and runs an optional action inside its
// update.

#include "engine/assets/IAsset.hpp"

#include <deque>
#include <functional>
#include <memory>

namespace sorv::test {

struct ProbeCounts
{
    int preloads = 0;
    int updates = 0;
    int releases = 0;
    int destroyed = 0;
};

class ProbeAsset final : public IAsset
{
public:
    explicit ProbeAsset(ProbeCounts& counts, Array<String> tags = {}) : m_counts(counts), m_tags(std::move(tags)) {}
    ~ProbeAsset() override { ++m_counts.destroyed; }

    bool preload() override
    {
        if (duringPreload)
        {
            duringPreload();
        }
        ++m_counts.preloads;
        return next(preloadResults);
    }
    bool update() override
    {
        if (duringUpdate)
        {
            duringUpdate();
        }
        // After the action, so that an asset destroyed by it is caught.
        ++m_counts.updates;
        return true;
    }
    bool release() override
    {
        ++m_counts.releases;
        return next(releaseResults);
    }
    const Array<String>& tags() const override { return m_tags; }

    // Results in turn; true once they run out.
    std::deque<bool> preloadResults;
    std::deque<bool> releaseResults;
    std::function<void()> duringPreload;
    std::function<void()> duringUpdate;

private:
    static bool next(std::deque<bool>& results)
    {
        if (results.empty())
        {
            return true;
        }
        const bool result = results.front();
        results.pop_front();
        return result;
    }

    ProbeCounts& m_counts;
    Array<String> m_tags;
};

inline std::unique_ptr<IAsset> MakeProbe(ProbeCounts& counts, Array<String> tags = {})
{
    return std::make_unique<ProbeAsset>(counts, std::move(tags));
}

} // namespace sorv::test
