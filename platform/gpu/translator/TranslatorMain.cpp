// sorv_shader_translator: answers the requests of ShaderTranslator.hpp on
// standard input and output, one at a time, until its input ends. It runs
// apart from the editor because the libraries it drives crash on some bad
// input; a crash here costs one request there.
#include "platform/gpu/ShaderTranslatorProtocol.hpp"
#include "platform/gpu/translator/Translation.hpp"

#include <cerrno>
#include <unistd.h>

namespace {

using namespace sorv::platform::gpu;

bool WriteAll(std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The next request, or false when the input ended or is garbage.
bool ReadRequest(TranslatorFrameReader& reader, TranslatorMessage& message)
{
    char chunk[65536];
    for (;;)
    {
        const TranslatorFrameReader::State state = reader.next(message);
        if (state != TranslatorFrameReader::State::NeedMore)
        {
            return state == TranslatorFrameReader::State::Frame;
        }
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        reader.append({chunk, static_cast<std::size_t>(n)});
    }
}

TranslatorMessage Answer(const TranslatorMessage& message)
{
    const std::optional<TranslatorRequest> request = ParseRequestHeader(message.header);
    if (!request)
    {
        return {std::string(FailureAnswer), "not a request of this translator: " + message.header};
    }
    translator::Translation translation = request->kind == TranslatorRequest::Kind::Dxbc
                                              ? translator::TranslateDxbc(*request, message.body)
                                              : translator::TranslateHlsl(*request, message.body);
    if (translation.code.empty())
    {
        return {std::string(FailureAnswer), std::move(translation.text)};
    }
    return {std::string(CodeAnswer), std::move(translation.code)};
}

} // namespace

int main()
{
    if (!WriteAll(EncodeTranslatorFrame({GreetingHeader({"hlsl", "dxbc"}), {}})))
    {
        return 1;
    }
    TranslatorFrameReader reader;
    TranslatorMessage message;
    while (ReadRequest(reader, message))
    {
        if (!WriteAll(EncodeTranslatorFrame(Answer(message))))
        {
            return 1;
        }
    }
    return 0;
}
