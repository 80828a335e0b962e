#include "platform/system/Trash.hpp"

#include "platform/system/OwnModule.hpp"
#include "platform/system/trash/TrashTable.hpp"

#include <cstdio>

namespace sorv::platform {

namespace {

// Opened on the first deletion into the trash.
const TrashTable* OpenTrashModule()
{
    static const TrashTable* const table = []
    {
        std::string error;
        const auto* opened = static_cast<const TrashTable*>(OpenOwnModule("libsorv_trash.so", error));
        if (!opened)
        {
            std::fprintf(stderr, "trash module not opened, nothing is moved to the trash: %s\n", error.c_str());
        }
        return opened;
    }();
    return table;
}

} // namespace

TrashResult MoveToTrash(const std::string& path)
{
    // Without the module nothing is deleted: a missing trash would delete
    // for good.
    const TrashTable* table = OpenTrashModule();
    return table ? table->moveToTrash(path.c_str()) : TrashResult::Failed;
}

} // namespace sorv::platform
