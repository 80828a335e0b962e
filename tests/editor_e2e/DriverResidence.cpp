#include "tests/editor_e2e/DriverResidence.hpp"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace fumenta::e2e {

void KeepLoadedDriversResident()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
            {
                // RTLD_NOLOAD only changes the flags of the loaded object;
                // the reference it takes is never given back, on purpose.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace fumenta::e2e
