#pragma once
// The way to the GTK module (GtkModule.hpp) from the rest of the process:
// the module is opened on the first request for its table, never before.

#include <atomic>
#include <mutex>
#include <string>

namespace sorv::platform::gtk {

struct ModuleTable;

class GtkModuleLink
{
public:
    // The module of that file name in the build's module folder.
    explicit GtkModuleLink(std::string fileName);
    GtkModuleLink(const GtkModuleLink&) = delete;
    GtkModuleLink& operator=(const GtkModuleLink&) = delete;

    // The module's table, the module opened on the first call (from any
    // thread); null, with one line on stderr, when it cannot be opened.
    const ModuleTable* table();
    // The table when a request has opened the module already; never opens
    // it, so it may be asked every turn.
    const ModuleTable* tableIfOpen() const;

private:
    std::string m_fileName;
    std::once_flag m_opening;
    std::atomic<const ModuleTable*> m_table{nullptr};
};

// The process's link to libsorv_gtk.so, which the desktop dialogs and the
// desktop clipboard share: one GTK session for both.
GtkModuleLink& ProcessGtkModule();

} // namespace sorv::platform::gtk
