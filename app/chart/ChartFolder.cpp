/*
 * Works out the chart's parent folder once and captures it, so each later lookup starts from
 * there.
 */
#include "app/chart/ChartFolder.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/NamedFileLookup.hpp"

namespace sorv {

ChartFileFinder ChartFolderFinder(const String& chartPath)
{
    return [folder = FileSystem::ParentPath(chartPath)](const String& name)
    { return FindNamedFile(folder, name, DiskFolders()); };
}

} // namespace sorv
