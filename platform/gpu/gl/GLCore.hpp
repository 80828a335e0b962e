#pragma once
// The OpenGL context behind one device, shared by the device and every
// object it made: the context is deleted only when the last of them goes,
// so no object ever outlives it. Objects dropped on any thread hand their
// names here; the device context deletes them at its next piece of work,
// on the thread the context is current on.

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorv::platform::gpu::gl {

enum class NameKind
{
    Buffer,
    Texture,
    Sampler,
    Shader,
    VertexArray,
};

class GLCore : public std::enable_shared_from_this<GLCore>
{
public:
    GLCore(SDL_Window* window, SDL_GLContext context);
    ~GLCore();
    GLCore(const GLCore&) = delete;
    GLCore& operator=(const GLCore&) = delete;

    SDL_Window* window() const { return m_window; }
    // False once the window has been destroyed: it must not be touched then.
    bool windowAlive() const { return SDL_GetWindowFromID(m_windowId) == m_window; }
    bool isCurrent() const { return SDL_GL_GetCurrentContext() == m_context; }
    // Also arranges the release when the calling thread ends.
    [[nodiscard]] bool makeCurrent();
    void releaseCurrent();

    // From any thread: the name is deleted later, and caches holding the
    // object's serial drop their entries.
    void retire(NameKind kind, GLuint name, std::uint64_t serial);

    struct Retired
    {
        std::vector<std::pair<NameKind, GLuint>> names;
        std::vector<std::uint64_t> serials;
    };
    // Takes what was retired since the last call (cheap when nothing was).
    Retired takeRetired();

    void setDiagnosticHandler(std::function<void(std::string_view)> handler);
    void report(std::string_view text);
    void setFailureHandler(std::function<void(std::string_view)> handler);
    // What fails for the program's shaders (Device::setFailureHandler).
    void fail(std::string_view text);
    // Routes the driver's debug messages to report (debug contexts).
    void enableDebugOutput();

private:
    SDL_Window* m_window;
    Uint32 m_windowId;
    SDL_GLContext m_context;
    std::mutex m_mutex;
    std::atomic<bool> m_anyRetired{false};
    Retired m_retired;
    std::function<void(std::string_view)> m_handler;
    std::function<void(std::string_view)> m_failureHandler;
};

// Deletes the retired names; the context must be current.
void DeleteNames(const GLCore::Retired& retired);

} // namespace sorv::platform::gpu::gl
