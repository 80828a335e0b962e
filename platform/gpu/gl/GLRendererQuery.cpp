// Kept apart: the X11 headers behind GLX define macros (Success, None)
// that clash with names elsewhere.
#include "platform/gpu/gl/GLRendererQuery.hpp"

#include "platform/gpu/RendererInfo.hpp"

#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>

namespace sorv::platform::gpu::gl {

// Needs a current context. The strings give a first answer, which the driver extensions then
// refine where they are present.
RendererQuery QueryRenderer()
{
    const auto text = [](GLenum name)
    {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        // glGetString returns null on failure, and a std::string must not be built from null.
        return std::string(value ? value : "");
    };
    RendererQuery query;
    const std::string vendor = text(GL_VENDOR);
    query.desc.description = text(GL_RENDERER);
    query.software = IsSoftwareRenderer(query.desc.description);
    query.desc.vendorId = VendorIdFromName(vendor, query.desc.description);
    std::uint64_t memory = 0;
    Display* display = glXGetCurrentDisplay();
    // The display is null when the context was not made through GLX; the memory query of the other
    // branch is then tried.
    if (display != nullptr && epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
    {
        unsigned int value = 0;
        if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &value))
        {
            // The driver reports megabytes. Widening before the shift matters: 4096 << 20 is 2^32
            // and would be 0 in 32 bits.
            memory = std::uint64_t{value} << 20;
        }
        // This can only add the software mark, never take away the one found by name.
        if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_ACCELERATED_MESA, &value) && value == 0)
        {
            query.software = true;
        }
        // Both 0 and 0xFFFFFFFF count as no id, which keeps the vendor derived from the names.
        if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VENDOR_ID_MESA, &value) && value != 0 &&
            value != 0xFFFFFFFF)
        {
            query.desc.vendorId = value;
        }
        if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_DEVICE_ID_MESA, &value) && value != 0xFFFFFFFF)
        {
            query.desc.deviceId = value;
        }
    }
    else if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        GLint kib = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kib);
        // Kilobytes become bytes. A negative value is raised to 0 first, since it would turn into
        // a huge unsigned number.
        memory = std::uint64_t(std::max(kib, 0)) << 10;
    }
    if (query.software)
    {
        query.desc.flags |= AdapterFlag::Software;
        query.desc.sharedSystemMemory = memory;
    }
    else
    {
        query.desc.dedicatedVideoMemory = memory;
    }
    return query;
}

} // namespace sorv::platform::gpu::gl
