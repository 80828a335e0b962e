#pragma once
// Modules of our own, loaded on first use. Code that links a large library
// (FFmpeg, GTK, OpenCV), which maps and relocates dozens of further
// libraries, is built as a module (cmake/OwnModules.cmake), so that only a
// run that uses it pays for that library. Each module exports one C entry,
// `SorvModuleEntry`, that returns the module's table; a module stays loaded
// until the process ends.

#include <string>

namespace sorv::platform {

// The table that the entry of the module fileName ("libsorv_media.so")
// returns, the module opened from the build's module folder; null, with the
// reason in error, when the module cannot be opened or has no entry.
// Thread-safe; each call opens the module again (the loader counts), so
// callers keep the table they got (OwnModuleLink.hpp).
const void* OpenOwnModule(const std::string& fileName, std::string& error);

// The folder the modules are loaded from.
std::string OwnModuleFolder();

} // namespace sorv::platform

// What each module defines (and nothing else needs to export): its table,
// made on the first call.
extern "C" __attribute__((visibility("default"))) const void* SorvModuleEntry();
