// The entry of the GTK module: its table (GtkModule.hpp).
#include "platform/gtk/GtkClipboard.hpp"
#include "platform/gtk/GtkDialogs.hpp"
#include "platform/gtk/GtkModule.hpp"
#include "platform/gtk/GtkSession.hpp"
#include "platform/system/OwnModule.hpp"

const void* SorvModuleEntry()
{
    namespace gtk = sorv::platform::gtk;
    static const gtk::ModuleTable table{gtk::GtkDialogs, gtk::OpenGtkClipboard, gtk::ProcessPendingEvents};
    return &table;
}
