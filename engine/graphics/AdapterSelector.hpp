#pragma once
// The graphics adapters, listed in the log and sorted for the adapter
// setting: most dedicated video memory first.

#include "platform/gpu/Adapter.hpp"
#include "platform/gpu/Backend.hpp"

#include <memory>
#include <vector>

namespace sorv {

class AdapterSelector
{
public:
    struct Record
    {
        std::shared_ptr<platform::gpu::Adapter> adapter;
        platform::gpu::AdapterDesc desc;
    };

    // Loads the factory library, lists and logs the adapters in their own
    // order ("[i] ..."), then sorts them. False (logged) when the library,
    // its entry point or the factory is missing.
    [[nodiscard]] bool init(platform::gpu::Backend& backend);

    const std::vector<Record>& records() const { return m_records; }

private:
    std::vector<Record> m_records;
};

} // namespace sorv
