#pragma once
// The way to the GTK module (GtkModule.hpp) from the rest of the process:
// the module is opened on the first request for its table, never before.

#include "platform/system/OwnModuleLink.hpp"

#include <string>

namespace sorv::platform::gtk {

struct ModuleTable;

using GtkModuleLink = OwnModuleLink<ModuleTable>;

// What a link to the GTK module does once it opened: says on stderr why it
// could not be opened, where it could not.
GtkModuleLink::Opened ReportUnopenedGtk();

// The process's link to libsorv_gtk.so, which the desktop dialogs and the
// desktop clipboard share: one GTK session for both.
GtkModuleLink& ProcessGtkModule();

} // namespace sorv::platform::gtk
