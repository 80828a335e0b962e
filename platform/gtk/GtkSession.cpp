#include "platform/gtk/GtkSession.hpp"

#include <gtk/gtk.h>

namespace sorv::platform::gtk {

namespace {

bool g_open = false;

} // namespace

bool Open()
{
    static const bool opened = []
    {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) == TRUE;
    }();
    g_open = opened;
    return opened;
}

bool IsOpen()
{
    return g_open;
}

void ProcessPendingEvents()
{
    if (!g_open)
    {
        return;
    }
    while (gtk_events_pending())
    {
        gtk_main_iteration_do(FALSE);
    }
}

} // namespace sorv::platform::gtk
