// The trash module: the freedesktop trash through GIO.
#include "platform/system/OwnModule.hpp"
#include "platform/system/trash/TrashTable.hpp"

#include <gio/gio.h>

namespace sorv::platform {

namespace {

// The GError only serves to tell why the move failed, so it is read before it is freed.
TrashResult MoveWithGio(const char* path)
{
    GFile* file = g_file_new_for_path(path);
    GError* error = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &error);
    TrashResult result = TrashResult::Trashed;
    if (!trashed)
    {
        // Only G_IO_ERROR_NOT_SUPPORTED means that this file has no trash to go to; every other
        // error counts as Failed.
        result = (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) ? TrashResult::NoTrash
                                                                                         : TrashResult::Failed;
    }
    if (error)
    {
        g_error_free(error);
    }
    g_object_unref(file);
    return result;
}

} // namespace

} // namespace sorv::platform

const void* SorvModuleEntry()
{
    // Static, because the caller keeps using the returned pointer after this call.
    static const sorv::platform::TrashTable table{sorv::platform::MoveWithGio};
    return &table;
}
