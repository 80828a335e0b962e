#pragma once
// Mesa unloads its DRI driver when the GL context goes; what the driver
// leaks is then reported from an unknown module, which no suppression can
// name. Kept resident, it is named and suppressed (tests/lsan.supp).

namespace fumenta::e2e {

// Marks every loaded DRI driver never to be unloaded.
void KeepLoadedDriversResident();

} // namespace fumenta::e2e
