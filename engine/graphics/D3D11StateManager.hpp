#pragma once
// D3D11StateManager, on platform/gpu's state objects, which the OpenGL back
// end applies: what the blend, rasterizer and depth-stencil managers share:
// the device they make their objects with, the cache of objects by key and
// the key set last. Its start value matches no valid key, so the first set
// of any key makes and binds a real state.

#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/StateObjectCache.hpp"

namespace sorv {

template <class Key, class Object> class D3D11StateManager
{
public:
    // Once, by the graphics component, after the device exists.
    void init(D3D11Device& device) { m_device = &device; }

protected:
    D3D11StateManager(Key start, std::size_t cacheCap) : m_cache(cacheCap), m_current(start) {}

    // The object of the key, made on first use; null when there is no device
    // or it refuses the description (nothing is logged).
    template <class Make> std::shared_ptr<Object> objectFor(const Key& key, Make&& make)
    {
        platform::gpu::Device* device = m_device ? m_device->getDevice() : nullptr;
        if (device == nullptr)
        {
            return nullptr;
        }
        return m_cache.find(key.packed(), [&] { return make(*device).object; });
    }

    platform::gpu::DeviceContext* context() { return m_device ? m_device->getContext() : nullptr; }

    D3D11Device* m_device = nullptr;
    StateObjectCache<Object> m_cache;
    Key m_current;
};

} // namespace sorv
