#pragma once
// HandleManager: a component's table from resource id to shared data. Ids
// count up from 1 and are not reused until the 32-bit counter wraps; id 0
// holds the component's null object. It takes no lock: each component calls
// it from one thread or under its own mutex.

#include "engine/core/Logger.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <memory>
#include <unordered_map>
#include <utility>

namespace sorv {

template <class Data> class HandleManager
{
public:
    using Map = std::unordered_map<uint32, std::shared_ptr<Data>>;

    // The most entries a manager holds once its ids have wrapped around.
    static constexpr std::size_t DefaultCapacity = 214748364;

    // The name is the resource kind in log lines ("Texture", "Sound" ...).
    explicit HandleManager(String name) : m_name(std::move(name)) {}

    void addNull(std::shared_ptr<Data> data) { m_entries.insert_or_assign(0u, std::move(data)); }

    // A fresh id for the data, or 0 (logged) when a wrapped manager is full.
    uint32 add(std::shared_ptr<Data> data)
    {
        ++m_counter;
        if (m_counter == 0)
        {
            m_wrapped = true;
        }
        if (m_wrapped)
        {
            if (m_entries.size() >= m_capacity)
            {
                Logger::WriteMessage(LogLevel::Fail, 81, m_name);
                return 0;
            }
            // Skips ids in use; 0 is never handed out, even if the null
            // object has not been added.
            do
            {
                ++m_counter;
            } while (m_counter == 0 || m_entries.contains(m_counter));
        }
        m_entries.emplace(m_counter, std::move(data));
        return m_counter;
    }

    // The data of the id; the null object for an id the manager does not
    // hold (nothing is inserted), and null before addNull.
    std::shared_ptr<Data> get(uint32 id) const
    {
        const auto it = findOrNull(id);
        return it == m_entries.end() ? nullptr : it->second;
    }

    // The data of the id itself, or null: unlike get(), an id the manager
    // does not hold is reported, not answered with the null object.
    std::shared_ptr<Data> find(uint32 id) const
    {
        const auto it = m_entries.find(id);
        return it == m_entries.end() ? nullptr : it->second;
    }

    // What get() finds, without taking a share: for reads made at once on
    // paths called for every draw, where the reference count's atomic
    // updates cost more than the read.
    const Data* peek(uint32 id) const
    {
        const auto it = findOrNull(id);
        return it == m_entries.end() ? nullptr : it->second.get();
    }

    // What find() finds, without taking a share (as peek() is to get()).
    const Data* peekHeld(uint32 id) const
    {
        const auto it = m_entries.find(id);
        return it == m_entries.end() ? nullptr : it->second.get();
    }

    // The data lives on while someone else still holds it.
    void erase(uint32 id) { m_entries.erase(id); }

    // Drops every entry, the null object included.
    void clear() { m_entries.clear(); }

    std::size_t size() const noexcept { return m_entries.size(); }
    const String& name() const noexcept { return m_name; }

    // Every entry, the null object included, in the table's own order.
    typename Map::const_iterator begin() const { return m_entries.begin(); }
    typename Map::const_iterator end() const { return m_entries.end(); }

protected:
    // For tests: the counter's edge and a full manager are out of reach of
    // any test that adds entries one by one.
    void setCounter(uint32 counter) { m_counter = counter; }
    void setCapacity(std::size_t capacity) { m_capacity = capacity; }

private:
    // The entry of the id, else the null object's, else end.
    typename Map::const_iterator findOrNull(uint32 id) const
    {
        const auto it = m_entries.find(id);
        return it != m_entries.end() ? it : m_entries.find(0);
    }

    String m_name;
    uint32 m_counter = 0;
    bool m_wrapped = false;
    Map m_entries;
    std::size_t m_capacity = DefaultCapacity;
};

} // namespace sorv
