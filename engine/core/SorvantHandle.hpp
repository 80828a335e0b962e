#pragma once
// SorvantHandle: the shared block around one resource id of an engine
// component. Public resource classes (Texture, Sound, Font ...) hold it
// through SharedHandle, so copies share one id and the id is released when
// the last copy goes. Id 0 names the component's null object.

#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

// The tag of a public class is its nested `Handle`, which supplies the
// release of an id: it must call the owning component's release(id) only
// while the engine object and that component still exist, because handles
// may outlive both (statics, objects destroyed during shutdown). Components
// ignore id 0. The profiler's churn guard counts the releases that the
// components' release(id) report and the creations that the creating
// constructors of the public classes report.
template <class Tag>
concept HandleTag = requires(uint32 id)
{
    Tag::Release(id);
};

template <HandleTag Tag> class SorvantHandle
{
public:
    explicit SorvantHandle(uint32 id) noexcept : m_id(id) {}
    ~SorvantHandle() { Tag::Release(m_id); }
    SorvantHandle(const SorvantHandle&) = delete;
    SorvantHandle& operator=(const SorvantHandle&) = delete;

    uint32 id() const noexcept { return m_id; }

private:
    const uint32 m_id;
};

// What a public resource class holds: a shared pointer to the block of its
// id. Assignment takes the new block before it lets go of the old one, so
// assigning a handle to itself keeps the resource.
template <HandleTag Tag> class SharedHandle
{
public:
    // The component's null object.
    SharedHandle() : SharedHandle(0) {}
    // Wraps an id just handed out by the component (0 after a failure).
    explicit SharedHandle(uint32 id) : m_block(std::make_shared<SorvantHandle<Tag>>(id)) {}

    // Copies only, no moves: a moved-from handle still names an object.
    SharedHandle(const SharedHandle&) = default;
    SharedHandle& operator=(const SharedHandle&) = default;

    uint32 id() const noexcept { return m_block->id(); }

    // This handle names the null object from now on; other copies keep the
    // resource, and the last one releases it.
    void release() { m_block = std::make_shared<SorvantHandle<Tag>>(0); }

private:
    std::shared_ptr<const SorvantHandle<Tag>> m_block;
};

} // namespace sorv
