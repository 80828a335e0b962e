/*
 * Loads the factory library through the backend, logs each adapter it lists, and keeps them
 * ordered by dedicated video memory. A missing library, entry point or factory is logged and makes
 * init() return false. An empty adapter list still counts as success.
 */
#include "engine/graphics/AdapterSelector.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>

namespace sorv {

namespace gpu = platform::gpu;

bool AdapterSelector::init(gpu::Backend& backend)
{
    switch (backend.loadFactoryLibrary())
    {
    case gpu::LoadStatus::LibraryMissing:
        // The OpenGL library stands in for the adapter list as for the device.
        Logger::Write(LogLevel::Fail, u"libGL.so.1 のロードに失敗");
        return false;
    case gpu::LoadStatus::EntryPointMissing:
        Logger::Write(LogLevel::Fail, u"CreateDXGIFactory1 のロードに失敗");
        return false;
    case gpu::LoadStatus::Loaded:
        break;
    }
    const gpu::Created<gpu::Factory> factory = backend.createFactory();
    if (!factory)
    {
        Logger::Write(LogLevel::Fail, u"failed : CreateDXGIFactory1()");
        return false;
    }
    Logger::Write(LogLevel::Info, u"グラフィックスアダプター:");
    // Reached once a factory exists, so a failed init() leaves the records of an earlier call in
    // place.
    m_records.clear();
    for (uint32 i = 0;; ++i)
    {
        gpu::Created<gpu::Adapter> adapter = factory.object->enumAdapter(i);
        if (adapter.result == gpu::Result::NotFound || !adapter)
        {
            break;
        }
        const gpu::AdapterDesc desc = adapter.object->desc();
        // The number logged is the enumeration index, which can differ from the position in
        // m_records after the sort.
        Logger::Write(LogLevel::Info,
                      FormatWith(u"[{}] {} (VRAM: {}, System: {}, Shared: {})", i, FromUTF8(desc.description),
                                 FormatByteSize(static_cast<int64>(desc.dedicatedVideoMemory)),
                                 FormatByteSize(static_cast<int64>(desc.dedicatedSystemMemory)),
                                 FormatByteSize(static_cast<int64>(desc.sharedSystemMemory))));
        m_records.push_back({std::move(adapter.object), desc});
    }
    // Largest first, and stable: adapters with 2, 8 and 2 GB end up as 8, first 2, second 2.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const Record& a, const Record& b)
                     { return a.desc.dedicatedVideoMemory > b.desc.dedicatedVideoMemory; });
    return true;
}

} // namespace sorv
