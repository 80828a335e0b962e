/*
 * Turns GLSL source into a container once its reflection lines parse and name the requested stage
 * and the device accepts the packed code. A refusal returns an empty container with the reason.
 */
#include "platform/gpu/ShaderCompiler.hpp"

namespace sorv::platform::gpu {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

CompiledShader CompileShaderFromSource(Device& device, std::span<const std::uint8_t> source, ShaderStage stage)
{
    std::string_view text = AsText(source);
    // Left in place, the mark would hide a "//!" at the start of the first line from the parser.
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    {
        text.remove_prefix(ByteOrderMark.size());
    }
    const auto reflection = ParseShaderReflection(text);
    if (!reflection)
    {
        return {{}, "the reflection lines (//!) are malformed, or the stage line is missing"};
    }
    if (reflection->stage != stage)
    {
        return {{}, "the reflection lines name the other stage"};
    }
    std::string container = PackShaderContainer(text);
    std::string errors;
    if (Failed(device.checkShader(AsBytes(container), stage, errors)))
    {
        return {{}, std::move(errors)};
    }
    return {std::move(container), {}};
}

} // namespace sorv::platform::gpu
