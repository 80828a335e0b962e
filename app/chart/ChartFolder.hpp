#pragma once
// The folder of a chart on disk, where the files it names are looked for.

#include "app/chart/ChartFileLookup.hpp"

namespace sorv {

// Finds names written in the chart at chartPath in the chart's folder
// (FileSystem::ParentPath; for an embedded chart, the working directory).
ChartFileFinder ChartFolderFinder(const String& chartPath);

} // namespace sorv
