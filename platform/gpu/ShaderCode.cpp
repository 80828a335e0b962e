#include "platform/gpu/ShaderCode.hpp"

#include <algorithm>
#include <charconv>

namespace sorv::platform::gpu {
namespace {

constexpr std::size_t MaxNameLength = 64;
constexpr std::string_view Marker = "//!";

std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        {
            ++i;
        }
        if (i > start)
        {
            tokens.push_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

bool IsName(std::string_view text)
{
    if (text.empty() || text.size() > MaxNameLength)
    {
        return false;
    }
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isLetter(text.front()))
    {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t limit)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value >= limit)
    {
        return std::nullopt;
    }
    return value;
}

std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

class ReflectionParser
{
public:
    bool line(const std::vector<std::string_view>& t)
    {
        if (t.empty())
        {
            return false;
        }
        const std::string_view keyword = t[0];
        if (keyword == "stage" && t.size() == 2)
        {
            return stage(t[1]);
        }
        if (keyword == "cbuffer" && t.size() == 3)
        {
            return constantBuffer(t[1], t[2]);
        }
        if (keyword == "texture" && t.size() == 4)
        {
            return texture(t[1], t[2], t[3]);
        }
        if (keyword == "input" && t.size() == 4)
        {
            return input(t[1], t[2], t[3]);
        }
        if (keyword == "outputs" && t.size() == 2)
        {
            return outputs(t[1]);
        }
        return false;
    }

    std::optional<ShaderReflection> finish() const
    {
        if (!m_hasStage || (m_reflection.stage == ShaderStage::Vertex && m_hasOutputs))
        {
            return std::nullopt;
        }
        if (m_reflection.stage == ShaderStage::Pixel && !m_reflection.inputs.empty())
        {
            return std::nullopt;
        }
        return m_reflection;
    }

private:
    bool stage(std::string_view name)
    {
        if (m_hasStage || (name != "vertex" && name != "pixel"))
        {
            return false;
        }
        m_hasStage = true;
        m_reflection.stage = name == "vertex" ? ShaderStage::Vertex : ShaderStage::Pixel;
        return true;
    }

    bool constantBuffer(std::string_view name, std::string_view slotText)
    {
        const auto slot = Number(slotText, MaxConstantBufferSlots);
        if (!IsName(name) || !slot)
        {
            return false;
        }
        for (const auto& existing : m_reflection.constantBuffers)
        {
            if (existing.name == name || existing.slot == *slot)
            {
                return false;
            }
        }
        m_reflection.constantBuffers.push_back({std::string(name), *slot});
        return true;
    }

    bool texture(std::string_view name, std::string_view textureText, std::string_view samplerText)
    {
        const auto textureSlot = Number(textureText, MaxShaderResourceSlots);
        const auto samplerSlot = Number(samplerText, MaxSamplerSlots);
        if (!IsName(name) || !textureSlot || !samplerSlot)
        {
            return false;
        }
        for (const auto& existing : m_reflection.textures)
        {
            if (existing.name == name)
            {
                return false;
            }
        }
        m_reflection.textures.push_back({std::string(name), *textureSlot, *samplerSlot});
        return true;
    }

    bool input(std::string_view semantic, std::string_view indexText, std::string_view locationText)
    {
        const auto index = Number(indexText, 1000);
        const auto location = Number(locationText, MaxVertexInputs);
        if (!IsName(semantic) || !index || !location)
        {
            return false;
        }
        std::string upper = Upper(semantic);
        for (const auto& existing : m_reflection.inputs)
        {
            if ((existing.semantic == upper && existing.semanticIndex == *index) || existing.location == *location)
            {
                return false;
            }
        }
        m_reflection.inputs.push_back({std::move(upper), *index, *location});
        return true;
    }

    bool outputs(std::string_view countText)
    {
        const auto count = Number(countText, 9);
        if (m_hasOutputs || !count)
        {
            return false;
        }
        m_hasOutputs = true;
        m_reflection.colorOutputs = *count;
        return true;
    }

    ShaderReflection m_reflection;
    bool m_hasStage = false;
    bool m_hasOutputs = false;
};

} // namespace

std::optional<ShaderReflection> ParseShaderReflection(std::string_view code)
{
    ReflectionParser parser;
    while (!code.empty())
    {
        const std::size_t end = code.find('\n');
        std::string_view line = code.substr(0, end);
        code = end == std::string_view::npos ? std::string_view{} : code.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (line.substr(0, Marker.size()) == Marker && !parser.line(Tokens(line.substr(Marker.size()))))
        {
            return std::nullopt;
        }
    }
    return parser.finish();
}

std::string MakeShaderCode(const ShaderReflection& reflection, std::string_view glsl)
{
    std::string code = reflection.stage == ShaderStage::Vertex ? "//! stage vertex\n" : "//! stage pixel\n";
    for (const auto& buffer : reflection.constantBuffers)
    {
        code += "//! cbuffer " + buffer.name + " " + std::to_string(buffer.slot) + "\n";
    }
    for (const auto& texture : reflection.textures)
    {
        code += "//! texture " + texture.name + " " + std::to_string(texture.textureSlot) + " " +
                std::to_string(texture.samplerSlot) + "\n";
    }
    for (const auto& input : reflection.inputs)
    {
        code += "//! input " + input.semantic + " " + std::to_string(input.semanticIndex) + " " +
                std::to_string(input.location) + "\n";
    }
    if (reflection.stage == ShaderStage::Pixel)
    {
        code += "//! outputs " + std::to_string(reflection.colorOutputs) + "\n";
    }
    code += glsl;
    return code;
}

std::string PackShaderContainer(std::string_view code)
{
    std::string container(ShaderContainerMagic);
    container += code;
    return container;
}

bool IsShaderContainer(std::span<const std::uint8_t> bytes)
{
    return AsText(bytes).substr(0, ShaderContainerMagic.size()) == ShaderContainerMagic;
}

bool IsDxbc(std::span<const std::uint8_t> bytes)
{
    return AsText(bytes).substr(0, DxbcMagic.size()) == DxbcMagic;
}

std::string_view ShaderCodeOf(std::span<const std::uint8_t> bytes)
{
    const std::string_view text = AsText(bytes);
    return IsShaderContainer(bytes) ? text.substr(ShaderContainerMagic.size()) : text;
}

} // namespace sorv::platform::gpu
