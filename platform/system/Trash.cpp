#include "platform/system/Trash.hpp"

#include "platform/system/OwnModuleLink.hpp"
#include "platform/system/trash/TrashTable.hpp"

#include <cstdio>

namespace sorv::platform {

namespace {

void ReportUnopened(const TrashTable* table, const std::string& error)
{
    if (!table)
    {
        std::fprintf(stderr, "trash module not opened, nothing is moved to the trash: %s\n", error.c_str());
    }
}

} // namespace

TrashResult MoveToTrash(const std::string& path)
{
    static OwnModuleLink<TrashTable> module("libsorv_trash.so", ReportUnopened);
    // Without the module nothing is deleted: a missing trash would delete
    // for good.
    const TrashTable* table = module.table();
    return table ? table->moveToTrash(path.c_str()) : TrashResult::Failed;
}

} // namespace sorv::platform
