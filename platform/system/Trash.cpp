#include "platform/system/Trash.hpp"

#include <gio/gio.h>

namespace sorv::platform {

TrashResult MoveToTrash(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &error);
    TrashResult result = TrashResult::Trashed;
    if (!trashed)
    {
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

} // namespace sorv::platform
