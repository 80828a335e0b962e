/*
 * Offers OpenGL on an SDL window through the platform's back-end interface, from the adapter list
 * to a device ready for use. createFactory asks the driver about itself through a temporary
 * context and gives the answer to a GLFactory, whose adapters carry copies of it. createDevice
 * makes the lasting context, checks that its renderer fits the request and hands the context to a
 * GLCore, which deletes it from then on. The swap chain, the adapters and the contexts are all
 * tied to the one window given at the start.
 */
#include "platform/gpu/gl/OpenGLBackend.hpp"

#include "platform/gpu/RendererInfo.hpp"
#include "platform/gpu/gl/GLDevice.hpp"
#include "platform/gpu/gl/GLRendererQuery.hpp"
#include "platform/gpu/gl/GLSwapChain.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace sorv::platform::gpu::gl {
namespace {

// A 4.5 core context on the window, current on this thread; null on failure.
SDL_GLContext CreateContext(SDL_Window* window, bool debug)
{
    // SDL reads these attributes while it creates a context, so they have to be set before the
    // call and stay set for later contexts. Both callers come through here, so each context starts
    // from the same values.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // epoxy_gl_version returns ten times the major version plus the minor, so 45 stands for 4.5,
    // and 4.3 (43) is turned away. It asks the current context, which works here because
    // SDL_GL_CreateContext leaves the new one current.
    if (context != nullptr && epoxy_gl_version() < 45)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return context;
}

// Lists the modes of one SDL display. It keeps only the display's index, so each call asks SDL
// afresh.
class GLOutput final : public Output
{
public:
    explicit GLOutput(int display) : m_display(display) {}

    Result getDisplayModeList(Format format, std::vector<ModeDesc>* modes) override
    {
        if (modes == nullptr)
        {
            return Result::InvalidArg;
        }
        modes->clear();
        // For other formats the answer is an empty list with Ok, not an error. The list was
        // cleared first, so entries from an earlier call never remain.
        if (format != Format::R8G8B8A8_Unorm && format != Format::B8G8R8A8_Unorm)
        {
            return Result::Ok;
        }
        // SDL returns a negative count on failure. The loop then does not run, and the last line
        // turns the count into Fail with the list left empty.
        const int count = SDL_GetNumDisplayModes(m_display);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(m_display, i, &mode) == 0)
            {
                // SDL gives the refresh rate as whole hertz, so it becomes a fraction over 1: 60
                // turns into 60/1.
                modes->push_back({static_cast<std::uint32_t>(mode.w),
                                  static_cast<std::uint32_t>(mode.h),
                                  {static_cast<std::uint32_t>(mode.refresh_rate), 1},
                                  format,
                                  0,
                                  ModeScaling::Unspecified});
            }
        }
        return count < 0 ? Result::Fail : Result::Ok;
    }

private:
    int m_display;
};

class GLFactory;

// Holds its factory by shared pointer so that parent can return it at any time. The factory keeps
// no adapters in return, so the two form no ownership cycle.
class GLAdapter final : public Adapter
{
public:
    GLAdapter(std::shared_ptr<Factory> factory, SDL_Window* window, RendererQuery renderer)
        : m_factory(std::move(factory)), m_window(window), m_renderer(std::move(renderer))
    {
    }
    AdapterDesc desc() const override { return m_renderer.desc; }
    bool software() const { return m_renderer.software; }

    Created<Output> enumOutput(std::uint32_t index) override
    {
        // The display is looked up at each call, so after the window has moved to another monitor
        // a new call gives that monitor. Only index 0 exists: the window's current display is the
        // single output offered.
        const int display = SDL_GetWindowDisplayIndex(m_window);
        if (index != 0 || display < 0)
        {
            return Failure<Output>(Result::NotFound);
        }
        return Success<Output>(std::make_shared<GLOutput>(display));
    }

    Created<Factory> parent() override { return {Result::Ok, m_factory}; }

private:
    std::shared_ptr<Factory> m_factory;
    SDL_Window* m_window;
    RendererQuery m_renderer;
};

// Must be owned by a shared pointer, because enumAdapter passes shared_from_this to the adapters
// it makes. The renderer list is fixed at construction; an empty one makes the very first index
// NotFound, which ends a caller's enumeration at once.
class GLFactory final : public Factory, public std::enable_shared_from_this<GLFactory>
{
public:
    GLFactory(SDL_Window* window, std::vector<RendererQuery> renderers)
        : m_window(window), m_renderers(std::move(renderers))
    {
    }

    Created<Adapter> enumAdapter(std::uint32_t index) override
    {
        if (index >= m_renderers.size())
        {
            return Failure<Adapter>(Result::NotFound);
        }
        return Success<Adapter>(std::make_shared<GLAdapter>(shared_from_this(), m_window, m_renderers[index]));
    }

    Created<SwapChain> createSwapChain(const std::shared_ptr<Device>& device, const SwapChainDesc& desc) override
    {
        // The cast gives null for a missing device as well as for one from another back end. The
        // window must be the device's own, since its context was created for that window.
        auto glDevice = std::dynamic_pointer_cast<GLDevice>(device);
        if (!glDevice || desc.outputWindow.handle != glDevice->window())
        {
            return Failure<SwapChain>(Result::InvalidArg);
        }
        auto swapChain = std::make_shared<GLSwapChain>(glDevice, desc);
        // The buffer is made in a second step because a constructor cannot return a Result. On
        // failure the half-made swap chain is dropped and the caller gets the reason.
        if (const Result result = swapChain->makeBuffer(); Failed(result))
        {
            return Failure<SwapChain>(result);
        }
        return Success<SwapChain>(std::move(swapChain));
    }

private:
    SDL_Window* m_window;
    std::vector<RendererQuery> m_renderers;
};

class OpenGLBackend final : public Backend
{
public:
    OpenGLBackend(SDL_Window* window, std::string shaderTranslator)
        : m_window(window), m_dxbc(std::make_shared<DxbcShaders>(std::move(shaderTranslator)))
    {
    }

    // Both checks load the same library and differ only in the function they look for.
    // glClipControl became core in OpenGL 4.5, the version the device needs, while glGetString
    // exists in every version.
    LoadStatus loadDeviceLibrary() override { return load("glClipControl"); }
    LoadStatus loadFactoryLibrary() override { return load("glGetString"); }

    Created<Factory> createFactory() override
    {
        if (!usableWindow())
        {
            return Failure<Factory>(Result::InvalidArg);
        }
        // The renderer can only be asked through a context: a short-lived
        // one, after which whatever was current before is current again.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        SDL_GLContext probe = CreateContext(m_window, false);
        std::vector<RendererQuery> renderers;
        // Without a context the list stays empty and the factory is still returned as a success,
        // only with no adapters to enumerate.
        if (probe != nullptr)
        {
            renderers.push_back(QueryRenderer());
            SDL_GL_DeleteContext(probe);
        }
        if (previousContext != nullptr)
        {
            SDL_GL_MakeCurrent(previousWindow, previousContext);
        }
        return Success<Factory>(std::make_shared<GLFactory>(m_window, std::move(renderers)));
    }

    Created<Device> createDevice(const std::shared_ptr<Adapter>& adapter, DriverType driverType, std::uint32_t flags,
                                 std::span<const FeatureLevel> featureLevels) override
    {
        // Cleared at the start so that deviceFailure speaks of the latest attempt only.
        m_deviceFailure.clear();
        // A given adapter already settles the renderer, so the driver type must be Unknown;
        // without one the caller has to name Hardware or Warp. An adapter together with Hardware
        // is refused.
        const bool typeFits = adapter ? driverType == DriverType::Unknown
                                      : driverType == DriverType::Hardware || driverType == DriverType::Warp;
        if (!typeFits || (adapter && !dynamic_cast<const GLAdapter*>(adapter.get())))
        {
            return refuse(Result::InvalidArg, "no device of that adapter and driver type");
        }
        if (!usableWindow())
        {
            return refuse(Result::InvalidArg, "the window has no OpenGL surface");
        }
        // Level 11_0 has to be in the list itself; an empty list holds no level and is refused
        // too.
        if (std::find(featureLevels.begin(), featureLevels.end(), FeatureLevel::Level_11_0) == featureLevels.end())
        {
            return refuse(Result::Unsupported, "no feature level asked for is 11_0");
        }
        // CreateContext fails in two ways: SDL cannot create the context and sets an error, or the
        // context is too old and is deleted with no message. Clearing first lets an empty error
        // text stand for the second case.
        SDL_ClearError();
        SDL_GLContext context = CreateContext(m_window, (flags & CreateDeviceFlag::Debug) != 0);
        if (context == nullptr)
        {
            const std::string error = SDL_GetError();
            return refuse(Result::Unsupported, "no OpenGL 4.5 core context: " +
                                                   (error.empty() ? std::string("the driver's is older") : error));
        }
        RendererQuery renderer = QueryRenderer();
        // The renderer is known only once a context exists, so this check comes late. No GLCore
        // owns the context yet, so it has to be deleted here.
        if (!DriverTypeServedBy(driverType, renderer.software))
        {
            SDL_GL_DeleteContext(context);
            return refuse(Result::Unsupported,
                          "the renderer \"" + renderer.desc.description + "\" is " +
                              (renderer.software ? "the CPU renderer, no hardware device" : "no CPU renderer"));
        }
        std::shared_ptr<Adapter> deviceAdapter = adapter;
        // A device made by driver type alone still needs an adapter with a parent, so a factory
        // listing just this renderer is built for it.
        if (!deviceAdapter)
        {
            auto factory = std::make_shared<GLFactory>(m_window, std::vector<RendererQuery>{renderer});
            deviceAdapter = std::make_shared<GLAdapter>(factory, m_window, renderer);
        }
        // The core owns the context from here on: a refusal below drops the last reference, and
        // its destructor deletes the context. makeCurrent is called although the context is
        // already current, because it also arranges the release at the thread's end.
        auto core = std::make_shared<GLCore>(m_window, context);
        if (!core->makeCurrent())
        {
            return refuse(Result::Unsupported, std::string("the context cannot be made current: ") + SDL_GetError());
        }
        return Success<Device>(
            std::make_shared<GLDevice>(core, std::move(deviceAdapter), (flags & CreateDeviceFlag::Debug) != 0, m_dxbc));
    }

    std::string deviceFailure() const override { return m_deviceFailure; }

private:
    Created<Device> refuse(Result result, std::string why)
    {
        m_deviceFailure = std::move(why);
        return Failure<Device>(result);
    }

    // The null test comes first because SDL is asked about the window next. A window created
    // without the OpenGL flag cannot carry a context.
    bool usableWindow() const { return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL) != 0; }

    LoadStatus load(const char* entryPoint)
    {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
        {
            return LoadStatus::LibraryMissing;
        }
        return SDL_GL_GetProcAddress(entryPoint) != nullptr ? LoadStatus::Loaded : LoadStatus::EntryPointMissing;
    }

    SDL_Window* m_window;
    // Shared with each device this back end creates, so they all use the same translator object.
    std::shared_ptr<DxbcShaders> m_dxbc;
    std::string m_deviceFailure;
};

} // namespace
} // namespace sorv::platform::gpu::gl

namespace sorv::platform::gpu {

// The handle must be an SDL_Window pointer. A null one is accepted here and refused later by
// createFactory and createDevice.
std::shared_ptr<Backend> MakeOpenGLBackend(NativeWindow window, std::string shaderTranslator)
{
    return std::make_shared<gl::OpenGLBackend>(static_cast<SDL_Window*>(window.handle), std::move(shaderTranslator));
}

} // namespace sorv::platform::gpu
