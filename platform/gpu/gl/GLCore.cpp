/*
 * Keeps one OpenGL context, decides which thread it is current on and collects what other threads
 * want deleted. Objects call retire from any thread; the names and serials wait under a mutex
 * until takeRetired hands them over and DeleteNames frees the names with the context current. The
 * same mutex guards the two message handlers, through which driver messages and failures reach the
 * program.
 */
#include "platform/gpu/gl/GLCore.hpp"

namespace sorv::platform::gpu::gl {
namespace {

void GLAPIENTRY DebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei length, const GLchar* message,
                             const void* user)
{
    // Errors pass at any severity, other messages only at high severity: a medium performance
    // warning is dropped.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH)
    {
        return;
    }
    const auto* core = static_cast<const GLCore*>(user);
    // A negative length means the message ends with a null character. The const can be cast away
    // because enableDebugOutput registered a non-const core.
    const_cast<GLCore*>(core)->report(std::string_view(message, length < 0 ? std::char_traits<char>::length(message)
                                                                           : static_cast<std::size_t>(length)));
}

// Releases the contexts still current on a thread when it ends: a context
// left current on a finished thread could never be made current again.
class ReleaseAtThreadEnd
{
public:
    ~ReleaseAtThreadEnd()
    {
        // The list holds weak pointers, so having been current on a thread does not keep a core
        // alive; those already gone are skipped.
        for (const std::weak_ptr<GLCore>& weak : m_cores)
        {
            if (const auto core = weak.lock())
            {
                core->releaseCurrent();
            }
        }
    }
    void add(const std::shared_ptr<GLCore>& core)
    {
        for (const std::weak_ptr<GLCore>& weak : m_cores)
        {
            if (weak.lock() == core)
            {
                return;
            }
        }
        m_cores.push_back(core);
    }

private:
    std::vector<std::weak_ptr<GLCore>> m_cores;
};

// One per thread; its destructor runs as that thread ends, which is when the release has to
// happen.
thread_local ReleaseAtThreadEnd releaseAtThreadEnd;

} // namespace

GLCore::GLCore(SDL_Window* window, SDL_GLContext context)
    : m_window(window), m_windowId(SDL_GetWindowID(window)), m_context(context)
{
}

GLCore::~GLCore()
{
    // Deleting the context frees every name still in it.
    SDL_GL_DeleteContext(m_context);
}

bool GLCore::makeCurrent()
{
    // A context already current passes without a look at the window. Only a real switch needs the
    // window alive.
    if (!isCurrent() && (!windowAlive() || SDL_GL_MakeCurrent(m_window, m_context) != 0))
    {
        return false;
    }
    releaseAtThreadEnd.add(shared_from_this());
    return true;
}

void GLCore::releaseCurrent()
{
    if (isCurrent())
    {
        // No window: releasing never needs it, and it may be gone.
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
}

void GLCore::retire(NameKind kind, GLuint name, std::uint64_t serial)
{
    std::lock_guard lock(m_mutex);
    // An object without a GL name, such as a staging resource, passes 0. Its serial is still
    // recorded so that caches can drop it.
    if (name != 0)
    {
        m_retired.names.emplace_back(kind, name);
    }
    m_retired.serials.push_back(serial);
    m_anyRetired = true;
}

GLCore::Retired GLCore::takeRetired()
{
    // Skips the mutex in the common case of nothing retired. A retirement that arrives just after
    // this test leaves the flag set and is taken by the next call.
    if (!m_anyRetired.load(std::memory_order_acquire))
    {
        return {};
    }
    std::lock_guard lock(m_mutex);
    m_anyRetired = false;
    return std::exchange(m_retired, Retired{});
}

void GLCore::setDiagnosticHandler(std::function<void(std::string_view)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void GLCore::report(std::string_view text)
{
    std::function<void(std::string_view)> handler;
    {
        std::lock_guard lock(m_mutex);
        // The handler is copied and then run with the mutex free, so it may itself call into this
        // core, for instance to replace the handler, without a deadlock.
        handler = m_handler;
    }
    if (handler)
    {
        handler(text);
    }
}

void GLCore::setFailureHandler(std::function<void(std::string_view)> handler)
{
    std::lock_guard lock(m_mutex);
    m_failureHandler = std::move(handler);
}

void GLCore::fail(std::string_view text)
{
    std::function<void(std::string_view)> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_failureHandler;
    }
    if (handler)
    {
        handler(text);
    }
}

void GLCore::enableDebugOutput()
{
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output calls back inside the GL call that caused the message, on the same
    // thread. The raw pointer stays good because the core deletes the context in its own
    // destructor.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(DebugMessage, this);
}

void DeleteNames(const GLCore::Retired& retired)
{
    // Frees the names only; the serials in the same structure are for the caller to deal with.
    for (const auto& [kind, name] : retired.names)
    {
        switch (kind)
        {
        case NameKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case NameKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case NameKind::Sampler:
            glDeleteSamplers(1, &name);
            break;
        case NameKind::Shader:
            glDeleteShader(name);
            break;
        case NameKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        }
    }
}

} // namespace sorv::platform::gpu::gl
