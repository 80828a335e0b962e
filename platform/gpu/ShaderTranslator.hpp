#pragma once
// The client of the shader translator, sorv_shader_translator: a program of
// ours in the module folder that turns HLSL source and SM4/SM5 bytecode into
// shader code of this layer. The libraries it uses are not safe on bad
// input (they crash or abort on some), so they run in that process, never
// in ours: a crash there fails one request and the next starts it again.
//
// The program is started on the first request and kept for the run. A
// request fails (the program killed and reaped) when the program ends, its
// answer is garbage or longer than MaxTranslatorFrame, or no answer comes
// before the wait gives up (30 s unless another wait is given). Calls may
// come from any thread; they take turns.

#include "platform/gpu/ShaderTranslatorProtocol.hpp"
#include "platform/system/ChildProcess.hpp"

#include <chrono>
#include <functional>
#include <mutex>
#include <span>

namespace sorv::platform::gpu {

class ShaderTranslator
{
public:
    // Waits until fd is ready for events (POLLIN, POLLOUT); false when it
    // gave up first.
    using Wait = std::function<bool(int fd, short events)>;
    static Wait WaitAtMost(std::chrono::milliseconds limit);

    struct Answer
    {
        // The shader container; empty on failure.
        std::string code;
        // On failure: the library's text, or how the exchange failed ("the
        // compiler stopped (signal 11)").
        std::string text;
        // A failure of the exchange rather than of the shader.
        bool broken = false;
    };

    explicit ShaderTranslator(std::string program, Wait wait = WaitAtMost(std::chrono::seconds(30)));

    const std::string& program() const { return m_program; }

    // The greeting of the running program, starting it when it is not
    // running; nothing when it does not start or greet.
    std::optional<TranslatorGreeting> greeting(std::string& error);

    // The answer to the request with its body (the source or the bytecode).
    Answer translate(const TranslatorRequest& request, std::span<const std::uint8_t> body);

    // The program's process id, 0 when it is not running.
    pid_t pid() const;

private:
    // greeting() with the lock held.
    std::optional<TranslatorGreeting> start(std::string& error);
    bool send(const std::string& bytes, std::string& error);
    bool receive(TranslatorMessage& message, std::string& error);
    // Ends the program after a failed exchange; error says how it ended.
    void fail(std::string& error);

    std::string m_program;
    Wait m_wait;
    mutable std::mutex m_mutex;
    platform::ChildProcess m_child;
    TranslatorFrameReader m_reader;
    std::optional<TranslatorGreeting> m_greeting;
};

// The translator of this build: the program in the module folder.
std::string DefaultShaderTranslatorPath();

} // namespace sorv::platform::gpu
