#include "platform/gtk/GtkSession.hpp"

#include <gtk/gtk.h>

#include <clocale>

namespace sorv::platform::gtk {

namespace {

bool g_open = false;

} // namespace

bool Open()
{
    static const bool opened = []
    {
        gtk_disable_setlocale();
        // The toolkit's own words (file chooser columns, places) follow the
        // user's language; numbers keep the "C" format.
        std::setlocale(LC_MESSAGES, "");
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
    // Bounded: some sources (a closed file chooser's folder monitors) keep
    // GTK busy for a while, and the UI loop must go on.
    constexpr int MaxIterations = 64;
    for (int i = 0; i < MaxIterations && gtk_events_pending(); ++i)
    {
        gtk_main_iteration_do(FALSE);
    }
}

} // namespace sorv::platform::gtk
