#pragma once
// The process's GTK session, inside the GTK module (GtkModule.hpp). UI thread
// only.

namespace sorv::platform::gtk {

// Opens GTK on first use; false when there is no display. GTK is told not
// to set the process locale, so number formatting stays "C"; only the
// language of GTK's messages is taken from the environment. Titles with
// non-ASCII text need a UTF-8 LC_CTYPE, as the engine's start sets it.
[[nodiscard]] bool Open();
// Whether Open has succeeded.
bool IsOpen();
// Handles what GTK has waiting (selection requests of other programs,
// owner changes) without blocking; nothing before Open.
void ProcessPendingEvents();

} // namespace sorv::platform::gtk
