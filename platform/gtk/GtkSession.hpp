#pragma once
// The process's GTK session. UI thread only.

namespace sorv::platform::gtk {

// Opens GTK on first use; false when there is no display. GTK is told not
// to set the process locale, so number formatting stays "C".
bool Open();
// Whether Open has succeeded.
bool IsOpen();
// Handles what GTK has waiting (selection requests of other programs,
// owner changes) without blocking; nothing before Open.
void ProcessPendingEvents();

} // namespace sorv::platform::gtk
