// What the shader translator sends back, and what it is sent: bytes cut
// into frames, whatever their lengths say, and each header read as a
// greeting and as a request. Frames taken off are whole, and never longer
// than the limit.
#include "platform/gpu/ShaderTranslatorProtocol.hpp"

#include <cstdlib>

using namespace sorv::platform::gpu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TranslatorFrameReader reader;
    // In two pieces, as a socket may hand them over.
    reader.append(AsText({data, size / 2}));
    TranslatorMessage message;
    std::size_t taken = 0;
    bool piecesLeft = true;
    for (;;)
    {
        const TranslatorFrameReader::State state = reader.next(message);
        if (state == TranslatorFrameReader::State::NeedMore && piecesLeft)
        {
            reader.append(AsText({data + size / 2, size - size / 2}));
            piecesLeft = false;
            continue;
        }
        if (state != TranslatorFrameReader::State::Frame)
        {
            break;
        }
        taken += 4 + message.header.size() + 1 + message.body.size();
        if (taken > size || message.header.size() + 1 + message.body.size() > MaxTranslatorFrame)
        {
            std::abort();
        }
        (void)ParseGreeting(message.header);
        if (const auto request = ParseRequestHeader(message.header))
        {
            // What parses says itself again.
            if (const auto header = RequestHeader(*request);
                header && ParseRequestHeader(*header)->path != request->path)
            {
                std::abort();
            }
        }
    }
    return 0;
}
