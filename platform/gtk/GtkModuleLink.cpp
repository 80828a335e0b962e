/*
 * Holds the process's one link to the GTK module, made on first use, and reports on stderr when
 * opening yields no table.
 */
#include "platform/gtk/GtkModuleLink.hpp"

#include <cstdio>

namespace sorv::platform::gtk {

GtkModuleLink::Opened ReportUnopenedGtk()
{
    return [](const ModuleTable* table, const std::string& error)
    {
        if (!table)
        {
            std::fprintf(stderr, "GTK module not opened, no dialogs or clipboard images: %s\n", error.c_str());
        }
    };
}

GtkModuleLink& ProcessGtkModule()
{
    static GtkModuleLink link("libsorv_gtk.so", ReportUnopenedGtk());
    return link;
}

} // namespace sorv::platform::gtk
