/*
 * Turns messages into length-prefixed frames and back, and header lines into greetings and
 * requests. Writing and parsing come in pairs that must change together: EncodeTranslatorFrame
 * with the frame reader, GreetingHeader with ParseGreeting, RequestHeader with ParseRequestHeader.
 * Header lines are words parted by blanks, so what is written has to survive being split again.
 */
#include "platform/gpu/ShaderTranslatorProtocol.hpp"

#include <algorithm>
#include <charconv>

namespace sorv::platform::gpu {

namespace {

constexpr std::size_t LengthBytes = 4;

// The words are views into text and hold only while it lives; ParseRequestHeader also relies on
// this to find where a word sits in its header. Runs of blanks give no empty words.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size())
    {
        // With no blank left, find gives npos and min turns it into the end of the text, so the
        // last word is taken too.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
        {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

std::string_view StageWord(ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? "vertex" : "pixel";
}

std::optional<ShaderStage> ParseStage(std::string_view word)
{
    if (word == "vertex")
    {
        return ShaderStage::Vertex;
    }
    if (word == "pixel")
    {
        return ShaderStage::Pixel;
    }
    return std::nullopt;
}

bool Offers(const TranslatorGreeting& greeting, std::string_view what)
{
    return std::find(greeting.offers.begin(), greeting.offers.end(), what) != greeting.offers.end();
}

} // namespace

std::string EncodeTranslatorFrame(const TranslatorMessage& message)
{
    // Counts the newline but not the four length bytes. Header "code" with a 295-byte body makes 4
    // + 1 + 295 = 300, sent as 2C 01 00 00.
    const std::size_t length = message.header.size() + 1 + message.body.size();
    std::string frame;
    frame.reserve(LengthBytes + length);
    for (std::size_t byte = 0; byte < LengthBytes; ++byte)
    {
        frame.push_back(static_cast<char>((length >> (8 * byte)) & 0xFF));
    }
    frame += message.header;
    frame += '\n';
    frame += message.body;
    return frame;
}

TranslatorFrameReader::State TranslatorFrameReader::next(TranslatorMessage& message)
{
    if (m_buffer.size() < LengthBytes)
    {
        return State::NeedMore;
    }
    std::uint32_t length = 0;
    for (std::size_t byte = 0; byte < LengthBytes; ++byte)
    {
        // Goes through unsigned char, since a plain char of 0x80 or more may be negative and would
        // set the upper bits of the length.
        length |= std::uint32_t(static_cast<unsigned char>(m_buffer[byte])) << (8 * byte);
    }
    // Tested before waiting for the body, so that a wild length is refused at once rather than
    // collected.
    if (length > MaxTranslatorFrame)
    {
        return State::Garbage;
    }
    if (m_buffer.size() - LengthBytes < length)
    {
        return State::NeedMore;
    }
    const std::string_view frame = std::string_view(m_buffer).substr(LengthBytes, length);
    const std::size_t lineEnd = frame.find('\n');
    if (lineEnd == std::string_view::npos)
    {
        return State::Garbage;
    }
    message.header = std::string(frame.substr(0, lineEnd));
    message.body = std::string(frame.substr(lineEnd + 1));
    // Comes last, because frame is a view into m_buffer. Bytes after the frame stay for the next
    // call.
    m_buffer.erase(0, LengthBytes + length);
    return State::Frame;
}

bool TranslatorGreeting::offersHlsl() const
{
    return Offers(*this, "hlsl");
}

bool TranslatorGreeting::offersDxbc() const
{
    return Offers(*this, "dxbc");
}

std::string GreetingHeader(const std::vector<std::string>& offers)
{
    std::string header = std::string(TranslatorName) + " " + std::string(TranslatorVersion);
    for (const std::string& offer : offers)
    {
        header += " " + offer;
    }
    return header;
}

std::optional<TranslatorGreeting> ParseGreeting(std::string_view header)
{
    const std::vector<std::string_view> words = Words(header);
    // A name alone is refused, while a name and a version without offers pass. The version is
    // stored, not compared.
    if (words.size() < 2 || words[0] != TranslatorName)
    {
        return std::nullopt;
    }
    TranslatorGreeting greeting;
    greeting.version = std::string(words[1]);
    for (std::size_t n = 2; n < words.size(); ++n)
    {
        greeting.offers.emplace_back(words[n]);
    }
    return greeting;
}

std::optional<std::string> RequestHeader(const TranslatorRequest& request)
{
    if (request.kind == TranslatorRequest::Kind::Dxbc)
    {
        return "dxbc " + std::string(StageWord(request.stage));
    }
    // The entry point is one word in the middle of the line, so a blank in it would shift the
    // flags and the path. The path comes last and may hold blanks, but a line break would end the
    // header early.
    const bool entryWritable =
        !request.entryPoint.empty() && request.entryPoint.find_first_of(" \t\r\n") == std::string::npos;
    if (!entryWritable || request.path.find_first_of("\r\n") != std::string::npos)
    {
        return std::nullopt;
    }
    return "hlsl " + std::string(StageWord(request.stage)) + " " + request.entryPoint + " " +
           std::to_string(request.flags) + " " + request.path;
}

std::optional<TranslatorRequest> ParseRequestHeader(std::string_view header)
{
    const std::vector<std::string_view> words = Words(header);
    if (words.size() < 2)
    {
        return std::nullopt;
    }
    TranslatorRequest request;
    const std::optional<ShaderStage> stage = ParseStage(words[1]);
    if (!stage)
    {
        return std::nullopt;
    }
    request.stage = *stage;
    if (words[0] == "dxbc" && words.size() == 2)
    {
        request.kind = TranslatorRequest::Kind::Dxbc;
        return request;
    }
    if (words[0] != "hlsl" || words.size() < 5)
    {
        return std::nullopt;
    }
    request.entryPoint = std::string(words[2]);
    const auto [end, error] = std::from_chars(words[3].data(), words[3].data() + words[3].size(), request.flags);
    // The whole word must be a decimal number that fits 32 bits: "12x" stops early and
    // "4294967296" overflows, and both are refused.
    if (error != std::errc() || end != words[3].data() + words[3].size())
    {
        return std::nullopt;
    }
    // The path is the rest of the line, blanks and all.
    request.path = std::string(header.substr(static_cast<std::size_t>(words[4].data() - header.data())));
    return request;
}

} // namespace sorv::platform::gpu
