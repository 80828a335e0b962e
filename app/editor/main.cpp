// The editor's entry point. Start-up, the window and the editor itself are
// not built yet: this prints what the program is and exits.
#include "engine/core/Format.hpp"

#include <cstdio>

int main(int argc, char** argv)
{
    const sorv::String banner = sorv::FormatWith(u"Fumenta: the engine core is built; the window and the editor are not yet ({} argument(s)).", argc - 1);
    std::puts(sorv::ToUTF8(banner).c_str());
    (void)argv;
    return 0;
}
