#include "platform/gpu/gl/SoftwareRenderer.hpp"

#include "platform/system/DynamicLibrary.hpp"

#include <cstdlib>

namespace sorv::platform::gpu {

bool PreferSoftwareRenderer()
{
    // Only asked whether it is there: the GL dispatcher opens it itself.
    if (!DynamicLibrary("libGLX_mesa.so.0").isOpen())
    {
        return false;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("__GLX_VENDOR_LIBRARY_NAME", "mesa", 1);
    return true;
}

} // namespace sorv::platform::gpu
