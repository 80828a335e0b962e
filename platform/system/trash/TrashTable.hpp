#pragma once
// The table of the trash module (libsorv_trash.so): deletion into the
// user's trash on GIO, which maps GLib and what it needs only once a file
// is first moved to the trash.

#include "platform/system/Trash.hpp"

namespace sorv::platform {

struct TrashTable
{
    TrashResult (*moveToTrash)(const char* path) = nullptr;
};

} // namespace sorv::platform
