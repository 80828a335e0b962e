#pragma once
// What looking for an optional device runtime found.

namespace sorv::platform::devices {

enum class RuntimeLoad
{
    // No library of the runtime on this system.
    Absent,
    Loaded,
    // The library is there but lacks entry points the device needs.
    EntryPointsMissing,
};

} // namespace sorv::platform::devices
