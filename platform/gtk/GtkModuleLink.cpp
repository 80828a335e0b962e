#include "platform/gtk/GtkModuleLink.hpp"

#include "platform/system/OwnModule.hpp"

#include <cstdio>

namespace sorv::platform::gtk {

GtkModuleLink::GtkModuleLink(std::string fileName) : m_fileName(std::move(fileName))
{
}

const ModuleTable* GtkModuleLink::table()
{
    std::call_once(m_opening,
                   [this]
                   {
                       std::string error;
                       const void* table = OpenOwnModule(m_fileName, error);
                       if (!table)
                       {
                           std::fprintf(stderr, "GTK module not opened, no dialogs or clipboard images: %s\n",
                                        error.c_str());
                       }
                       m_table.store(static_cast<const ModuleTable*>(table));
                   });
    return m_table.load();
}

const ModuleTable* GtkModuleLink::tableIfOpen() const
{
    return m_table.load();
}

GtkModuleLink& ProcessGtkModule()
{
    static GtkModuleLink link("libsorv_gtk.so");
    return link;
}

} // namespace sorv::platform::gtk
