#pragma once
// The file watch of the asset kinds loaded from files: a file on disk is
// watched once its object is made, an embedded resource never, and only a
// modification (a rewrite, or a file renamed over it) asks for a reload.
// Sound and texture assets use it.

#include "engine/core/FileMonitor.hpp"
#include "engine/core/FilePath.hpp"

namespace sorv::AssetFileWatch {

// Watches the file unless it is an embedded resource.
void Start(FileMonitor& monitor, const FilePath& path);
// True when the watched file was modified since the last call; any other
// change (a removal) is taken and ignored.
bool TakeModification(FileMonitor& monitor);

} // namespace sorv::AssetFileWatch
