// Linked into every test program: a library the program loads stays loaded
// until the program exits.
//
// LeakSanitizer reports when the program exits, and names each leak by the
// modules on its allocation stack. Mesa unloads its DRI driver when the X
// display of a GL window closes; what the driver leaked is then reported
// from an unknown module, which no suppression in tests/lsan.supp can name.
// This definition takes the place of the C library's for every caller in
// the program (the link exports it, see tests/CMakeLists.txt), so nothing is
// ever unloaded and every frame keeps its module's name.
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) noexcept
{
    return 0;
}
