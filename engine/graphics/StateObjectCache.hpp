#pragma once
// StateObjectCache: the device state objects of the packed keys seen so far,
// each made once and kept. A capped cache empties itself before it would
// grow past its cap; the objects it lets go stay alive while bound.

#include "engine/core/Types.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace sorv {

// Rasterizer, depth-stencil and sampler caches are emptied at this size.
inline constexpr std::size_t StateCacheCap = 1024;

template <class Object> class StateObjectCache
{
public:
    // cap 0: no cap.
    explicit StateObjectCache(std::size_t cap) : m_cap(cap) {}

    // The cached object of the key, else the one make() gives (null: the
    // device refused it, and nothing is stored).
    template <class Make> std::shared_ptr<Object> find(uint64 key, Make&& make)
    {
        if (const auto found = m_objects.find(key); found != m_objects.end())
        {
            return found->second;
        }
        std::shared_ptr<Object> made = make();
        if (!made)
        {
            return nullptr;
        }
        if (m_cap != 0 && m_objects.size() >= m_cap)
        {
            m_objects.clear();
        }
        m_objects.emplace(key, made);
        return made;
    }

    // The cached object of the key, or null; makes nothing.
    std::shared_ptr<Object> cached(uint64 key) const
    {
        const auto found = m_objects.find(key);
        return found == m_objects.end() ? nullptr : found->second;
    }

    std::size_t size() const { return m_objects.size(); }

private:
    std::size_t m_cap;
    std::unordered_map<uint64, std::shared_ptr<Object>> m_objects;
};

} // namespace sorv
