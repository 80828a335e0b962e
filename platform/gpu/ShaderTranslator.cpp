/*
 * Runs the translator program as a child process and trades frames with it over a socket, one
 * request at a time. A request is encoded, sent and answered through the frame reader; start
 * brings the program up and reads its greeting first, so no request goes out before that. The
 * child, the reader and the greeting belong together under one mutex: when an exchange breaks,
 * fail drops all three and the next call starts afresh.
 */
#include "platform/gpu/ShaderTranslator.hpp"

#include "platform/system/OwnModule.hpp"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace sorv::platform::gpu {

namespace {

// What a wait that gave up leaves in the error.
constexpr std::string_view NoAnswer = "the compiler did not answer in time";

} // namespace

ShaderTranslator::Wait ShaderTranslator::WaitAtMost(std::chrono::milliseconds limit)
{
    return [limit](int fd, short events)
    {
        pollfd entry{fd, events, 0};
        // The deadline is fixed once, so a signal that interrupts poll does not stretch the wait:
        // after 10 s of a 30 s limit the next poll gets 20 s. A spent limit gives 0, which still
        // looks once without blocking; a negative number would make poll wait for ever.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            const int ready = poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
            // An error or hang-up on the socket also counts as ready; the send or recv that
            // follows then reports it.
            if (ready > 0)
            {
                return true;
            }
            if (ready == 0 || errno != EINTR)
            {
                return false;
            }
        }
    };
}

ShaderTranslator::ShaderTranslator(std::string program, Wait wait)
    : m_program(std::move(program)), m_wait(std::move(wait))
{
}

pid_t ShaderTranslator::pid() const
{
    // translate holds this lock during its exchange, so the call blocks until that has finished.
    std::lock_guard lock(m_mutex);
    return m_child.pid();
}

void ShaderTranslator::fail(std::string& error)
{
    const std::string status = m_child.reap();
    // A reason found earlier stays. An empty one comes from a socket call that ended the exchange,
    // where the exit status explains more.
    if (error.empty())
    {
        error = "the compiler stopped (" + status + ")";
    }
    // Bytes left from the old process would be read as the start of the next one's greeting.
    m_reader = {};
    m_greeting.reset();
}

bool ShaderTranslator::send(const std::string& bytes, std::string& error)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL turns a write to a closed socket into an error; otherwise SIGPIPE could end
        // this process. After a partial send the loop goes on from where it stopped.
        const ssize_t n = ::send(m_child.socket(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!m_wait(m_child.socket(), POLLOUT))
            {
                error = NoAnswer;
                return false;
            }
            continue;
        }
        // The program has gone: its status says why.
        return false;
    }
    return true;
}

bool ShaderTranslator::receive(TranslatorMessage& message, std::string& error)
{
    char chunk[65536];
    for (;;)
    {
        // The reader is asked before the socket, since an earlier recv may have brought the whole
        // frame and waiting for more would stall.
        switch (m_reader.next(message))
        {
        case TranslatorFrameReader::State::Frame:
            return true;
        case TranslatorFrameReader::State::Garbage:
            error = "the compiler's answer is garbled or over 64 MiB";
            return false;
        case TranslatorFrameReader::State::NeedMore:
            break;
        }
        const ssize_t n = ::recv(m_child.socket(), chunk, sizeof(chunk), 0);
        if (n > 0)
        {
            m_reader.append({chunk, static_cast<std::size_t>(n)});
            continue;
        }
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!m_wait(m_child.socket(), POLLIN))
            {
                error = NoAnswer;
                return false;
            }
            continue;
        }
        // End of stream or a hard error: error stays empty so that fail fills in the exit status.
        return false;
    }
}

std::optional<TranslatorGreeting> ShaderTranslator::greeting(std::string& error)
{
    std::lock_guard lock(m_mutex);
    return start(error);
}

std::optional<TranslatorGreeting> ShaderTranslator::start(std::string& error)
{
    if (m_child.running() && m_greeting)
    {
        return m_greeting;
    }
    if (!m_child.start(m_program, {}, error))
    {
        error = m_program + ": " + error;
        return std::nullopt;
    }
    TranslatorMessage message;
    if (!receive(message, error))
    {
        fail(error);
        return std::nullopt;
    }
    m_greeting = ParseGreeting(message.header);
    if (!m_greeting)
    {
        error = "the compiler's greeting is garbled";
        fail(error);
        return std::nullopt;
    }
    return m_greeting;
}

ShaderTranslator::Answer ShaderTranslator::translate(const TranslatorRequest& request,
                                                     std::span<const std::uint8_t> body)
{
    const std::optional<std::string> header = RequestHeader(request);
    if (!header)
    {
        return {{}, "the entry point or the path cannot be sent to the compiler", false};
    }
    // The 1 is the newline after the header, so this sum is the length the frame will carry. An
    // oversized shader is turned away before the program is touched, hence not broken.
    if (body.size() + header->size() + 1 > MaxTranslatorFrame)
    {
        return {{}, "the shader is over 64 MiB", false};
    }
    std::lock_guard lock(m_mutex);
    Answer answer;
    // Set ahead so that the early returns below report a broken exchange; the two proper answers
    // build a fresh Answer with false.
    answer.broken = true;
    if (!start(answer.text))
    {
        return answer;
    }
    TranslatorMessage message;
    const std::string frame = EncodeTranslatorFrame({*header, std::string(AsText(body))});
    if (!send(frame, answer.text) || !receive(message, answer.text))
    {
        fail(answer.text);
        return answer;
    }
    // A code answer without a body falls through to the garbled case, because empty code means
    // failure to the caller.
    if (message.header == CodeAnswer && !message.body.empty())
    {
        return {std::move(message.body), {}, false};
    }
    if (message.header == FailureAnswer)
    {
        return {{}, std::move(message.body), false};
    }
    answer.text = "the compiler's answer is garbled";
    fail(answer.text);
    return answer;
}

std::string DefaultShaderTranslatorPath()
{
    // The file name is also the first word that ParseGreeting demands.
    return platform::OwnModuleFolder() + "/" + std::string(TranslatorName);
}

} // namespace sorv::platform::gpu
