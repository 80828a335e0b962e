#pragma once
// What the shader translator (translator/, a program of ours) and its
// client say to each other over the translator's standard input and
// output. Every message is a frame: its length as four bytes, least
// significant first, then that many bytes: a header line ending in "\n"
// and a body.
//
//   greeting  "sorv_shader_translator <version> <offer>..."      (no body)
//   request   "hlsl <vertex|pixel> <entry> <flags> <path>"       + source
//             "dxbc <vertex|pixel>"                              + bytecode
//   answer    "code"     + the shader container (ShaderCode.hpp)
//             "failure"  + the library's text
//
// The translator greets once when it starts, then answers each request in
// turn. Offers name what it can do: "hlsl", "dxbc".

#include "platform/gpu/ShaderCode.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform::gpu {

inline constexpr std::string_view TranslatorName = "sorv_shader_translator";
inline constexpr std::string_view TranslatorVersion = "1";
// No frame of either side is longer: a longer length is garbage.
inline constexpr std::uint32_t MaxTranslatorFrame = 64u << 20;

struct TranslatorMessage
{
    std::string header;
    std::string body;
};

// The frame of a message.
std::string EncodeTranslatorFrame(const TranslatorMessage& message);

// Collects bytes as they arrive and takes whole frames off the front.
class TranslatorFrameReader
{
public:
    enum class State
    {
        NeedMore,
        Frame,
        // The length says more than MaxTranslatorFrame, or the frame has no
        // header line.
        Garbage,
    };

    void append(std::string_view bytes) { m_buffer.append(bytes); }
    // Frame: the first whole frame, taken off into message.
    State next(TranslatorMessage& message);

private:
    std::string m_buffer;
};

struct TranslatorGreeting
{
    std::string version;
    std::vector<std::string> offers;

    bool offersHlsl() const;
    bool offersDxbc() const;
};

std::string GreetingHeader(const std::vector<std::string>& offers);
std::optional<TranslatorGreeting> ParseGreeting(std::string_view header);

struct TranslatorRequest
{
    enum class Kind
    {
        Hlsl,
        Dxbc,
    };
    Kind kind = Kind::Hlsl;
    ShaderStage stage = ShaderStage::Vertex;
    // HLSL only.
    std::string entryPoint;
    std::uint32_t flags = 0;
    // Names the source in messages; #include "..." resolves from the
    // including file's folder, then as #include <...> from this one's
    // folder and the working directory.
    std::string path;
};

// Nothing when an HLSL entry point is empty or holds white space, or the
// path a line break: the header line could not say them.
std::optional<std::string> RequestHeader(const TranslatorRequest& request);
std::optional<TranslatorRequest> ParseRequestHeader(std::string_view header);

inline constexpr std::string_view CodeAnswer = "code";
inline constexpr std::string_view FailureAnswer = "failure";

} // namespace sorv::platform::gpu
