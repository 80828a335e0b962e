/*
 * Reads, checks and writes the "//!" lines that describe a shader's bindings, and wraps code in
 * its container. Parse cuts the code into lines and hands the marked ones to a ReflectionParser,
 * which collects a ShaderReflection and stops at the first refusal. ParseShaderReflection and
 * ShaderReflectionFault share that one path, so they agree on what is accepted. ShaderCodeFault
 * builds on both to explain a bad file, and MakeShaderCode writes lines in the form the parser
 * reads.
 */
#include "platform/gpu/ShaderCode.hpp"

#include <algorithm>
#include <charconv>

namespace sorv::platform::gpu {
namespace {

constexpr std::size_t MaxNameLength = 64;
constexpr std::string_view Marker = "//!";

// Splits at runs of spaces and tabs, so doubled or trailing blanks give no empty tokens. The
// tokens are views into the line and live only as long as its buffer.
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

// Accepts 1 to 64 ASCII letters, digits and underscores, with no digit in front.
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

// The limit is exclusive, and the whole text must be a decimal number: with limit 14, "13" passes,
// while "14", "3x", "-1", an empty text and a value too big for 32 bits all give nothing.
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

// Semantics are stored in upper case, so "texcoord" and "TEXCOORD" count as the same one in the
// duplicate checks and in VaryingMismatch.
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

constexpr std::uint32_t MaxVaryingLocations = 32;

bool IsVaryingType(std::string_view type)
{
    constexpr std::string_view types[] = {"float", "vec2",  "vec3", "vec4",  "int",   "ivec2",
                                          "ivec3", "ivec4", "uint", "uvec2", "uvec3", "uvec4"};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

std::string Named(const ShaderReflection::Varying& varying)
{
    return varying.semantic + std::to_string(varying.semanticIndex);
}

std::string Place(const ShaderReflection::Varying& varying)
{
    return "location " + std::to_string(varying.location) + " component " + std::to_string(varying.component);
}

// Collects one shader's reflection: line() once for each marked line, then finish() once for the
// rules that need the whole table. Each handler checks everything before it stores, so a refused
// line adds nothing. After a false return, fault() holds the reason and parsing should stop.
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
        // The token count is part of the match, so a known keyword with too few or too many
        // arguments falls through to the refusal at the end.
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
        if (keyword == "varying" && t.size() == 6)
        {
            return varying(t[1], t[2], t[3], t[4], t[5]);
        }
        if (keyword == "outputs" && t.size() == 2)
        {
            return outputs(t[1]);
        }
        return refuse("is no reflection line this layer knows");
    }

    const std::string& fault() const { return m_fault; }

    // These checks wait until the last line because the stage line may come after the lines it
    // conflicts with.
    std::optional<ShaderReflection> finish()
    {
        if (!m_hasStage)
        {
            m_fault = "no line names the stage";
            return std::nullopt;
        }
        // Tests the flag and not the count, so even "outputs 0" is refused in a vertex shader.
        if (m_reflection.stage == ShaderStage::Vertex && m_hasOutputs)
        {
            m_fault = "a vertex shader names colour outputs";
            return std::nullopt;
        }
        if (m_reflection.stage == ShaderStage::Pixel && !m_reflection.inputs.empty())
        {
            m_fault = "a pixel shader names the vertex input " + m_reflection.inputs.front().semantic +
                      std::to_string(m_reflection.inputs.front().semanticIndex);
            return std::nullopt;
        }
        return m_reflection;
    }

private:
    // Returns false so that a handler can refuse in one statement. The text has no subject: Parse
    // puts the quoted line in front of it.
    bool refuse(std::string why)
    {
        m_fault = std::move(why);
        return false;
    }

    bool stage(std::string_view name)
    {
        if (m_hasStage)
        {
            return refuse("names the stage a second time");
        }
        if (name != "vertex" && name != "pixel")
        {
            return refuse("names no stage this layer knows");
        }
        m_hasStage = true;
        m_reflection.stage = name == "vertex" ? ShaderStage::Vertex : ShaderStage::Pixel;
        return true;
    }

    // Name and slot must both be unique within the shader. The name is checked before the slot so
    // that later messages quote only a valid name.
    bool constantBuffer(std::string_view name, std::string_view slotText)
    {
        const auto slot = Number(slotText, MaxConstantBufferSlots);
        if (!IsName(name))
        {
            return refuse("names no uniform block this layer can bind");
        }
        if (!slot)
        {
            return refuse("gives the constant buffer " + std::string(name) + " no slot from b0 to b" +
                          std::to_string(MaxConstantBufferSlots - 1));
        }
        for (const auto& existing : m_reflection.constantBuffers)
        {
            if (existing.name == name)
            {
                return refuse("names the constant buffer " + std::string(name) + " a second time");
            }
            if (existing.slot == *slot)
            {
                return refuse("puts " + std::string(name) + " in b" + std::to_string(*slot) + ", which " +
                              existing.name + " holds");
            }
        }
        m_reflection.constantBuffers.push_back({std::string(name), *slot});
        return true;
    }

    // Only the name must be unique here. Unlike constant buffers, two entries may share a texture
    // or sampler slot.
    bool texture(std::string_view name, std::string_view textureText, std::string_view samplerText)
    {
        const auto textureSlot = Number(textureText, MaxShaderResourceSlots);
        const auto samplerSlot = Number(samplerText, MaxSamplerSlots);
        if (!IsName(name))
        {
            return refuse("names no sampler uniform this layer can bind");
        }
        if (!textureSlot || !samplerSlot)
        {
            return refuse("gives the texture " + std::string(name) + " a slot out of t0 to t" +
                          std::to_string(MaxShaderResourceSlots - 1) + " or s0 to s" +
                          std::to_string(MaxSamplerSlots - 1));
        }
        for (const auto& existing : m_reflection.textures)
        {
            if (existing.name == name)
            {
                return refuse("names the texture read " + std::string(name) + " a second time");
            }
        }
        m_reflection.textures.push_back({std::string(name), *textureSlot, *samplerSlot});
        return true;
    }

    // The semantic with its index must be unique, and so must the location. Indices run from 0 to
    // 999. For example, "input position 0 0" is stored as POSITION, index 0, location 0, and a
    // later "input normal 0 0" is refused because v0 is taken.
    bool input(std::string_view semantic, std::string_view indexText, std::string_view locationText)
    {
        const auto index = Number(indexText, 1000);
        const auto location = Number(locationText, MaxVertexInputs);
        if (!IsName(semantic) || !index)
        {
            return refuse("names no input semantic a layout can");
        }
        std::string upper = Upper(semantic);
        const std::string named = upper + std::to_string(*index);
        if (!location)
        {
            return refuse("puts the input " + named + " out of v0 to v" + std::to_string(MaxVertexInputs - 1));
        }
        for (const auto& existing : m_reflection.inputs)
        {
            if (existing.semantic == upper && existing.semanticIndex == *index)
            {
                return refuse("names the input " + named + " a second time");
            }
            if (existing.location == *location)
            {
                return refuse("puts the input " + named + " in v" + std::to_string(*location) + ", which " +
                              existing.semantic + std::to_string(existing.semanticIndex) + " holds");
            }
        }
        // The message text in named was built earlier, since this move empties upper.
        m_reflection.inputs.push_back({std::move(upper), *index, *location});
        return true;
    }

    // Takes the semantic like an input's, but a location may repeat, because varyings can share
    // one at different components. The type is kept as its GLSL spelling, which VaryingMismatch
    // compares as text.
    bool varying(std::string_view semantic, std::string_view indexText, std::string_view locationText,
                 std::string_view componentText, std::string_view type)
    {
        const auto index = Number(indexText, 1000);
        const auto location = Number(locationText, MaxVaryingLocations);
        const auto component = Number(componentText, 4);
        if (!IsName(semantic) || !index)
        {
            return refuse("names no varying semantic");
        }
        std::string upper = Upper(semantic);
        const std::string named = upper + std::to_string(*index);
        if (!location || !component)
        {
            return refuse("puts the varying " + named + " at no location from 0 to " +
                          std::to_string(MaxVaryingLocations - 1) + " or component from 0 to 3");
        }
        if (!IsVaryingType(type))
        {
            return refuse("gives the varying " + named + " no type of floats or integers");
        }
        for (const auto& existing : m_reflection.varyings)
        {
            if (existing.semantic == upper && existing.semanticIndex == *index)
            {
                return refuse("names the varying " + named + " a second time");
            }
        }
        m_reflection.varyings.push_back({std::move(upper), *index, *location, *component, std::string(type)});
        return true;
    }

    bool outputs(std::string_view countText)
    {
        // The limit is exclusive, so 9 admits counts from 0 to 8.
        const auto count = Number(countText, 9);
        if (m_hasOutputs || !count)
        {
            return refuse("gives no count of colour outputs from 0 to 8, or a second one");
        }
        // Tells a stated count of 0 from no outputs line at all, as both leave colorOutputs at 0.
        m_hasOutputs = true;
        m_reflection.colorOutputs = *count;
        return true;
    }

    ShaderReflection m_reflection;
    bool m_hasStage = false;
    bool m_hasOutputs = false;
    std::string m_fault;
};

// Examines every line of the code, not just the leading ones, so a marked line below the GLSL
// counts too. The marker must be the very first characters: an indented one is passed over as an
// ordinary comment. fault may be null when the caller needs no reason.
std::optional<ShaderReflection> Parse(std::string_view code, std::string* fault)
{
    ReflectionParser parser;
    while (!code.empty())
    {
        const std::size_t end = code.find('\n');
        std::string_view line = code.substr(0, end);
        // The last line may lack a newline; then the rest becomes empty and the loop ends.
        code = end == std::string_view::npos ? std::string_view{} : code.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
        {
            // With CRLF line ends the carriage return would stick to the last token, and "vertex"
            // or a slot number would no longer match.
            line.remove_suffix(1);
        }
        if (line.substr(0, Marker.size()) == Marker && !parser.line(Tokens(line.substr(Marker.size()))))
        {
            if (fault != nullptr)
            {
                *fault = "the line \"" + std::string(line) + "\" " + parser.fault();
            }
            return std::nullopt;
        }
    }
    // A fault found here belongs to the whole code, so no line is quoted.
    std::optional<ShaderReflection> reflection = parser.finish();
    if (!reflection && fault != nullptr)
    {
        *fault = parser.fault();
    }
    return reflection;
}

} // namespace

std::optional<ShaderReflection> ParseShaderReflection(std::string_view code)
{
    return Parse(code, nullptr);
}

// Each refusal writes some text, so an empty result means that the code parses. ShaderCodeFault
// relies on this.
std::string ShaderReflectionFault(std::string_view code)
{
    std::string fault;
    Parse(code, &fault);
    return fault;
}

// Checks one way only: outputs the pixel shader never reads are fine. The first mismatch is
// reported, in the order missing, place, type. Semantics are compared exactly, so a reflection not
// made by the parser must hold them in upper case as well.
std::string VaryingMismatch(const ShaderReflection& vertex, const ShaderReflection& pixel)
{
    // Without this exit, a vertex shader that states no varyings would be reported as failing to
    // write each one the pixel shader reads.
    if (vertex.varyings.empty())
    {
        return {};
    }
    for (const ShaderReflection::Varying& read : pixel.varyings)
    {
        const auto written =
            std::find_if(vertex.varyings.begin(), vertex.varyings.end(),
                         [&](const ShaderReflection::Varying& varying)
                         { return varying.semantic == read.semantic && varying.semanticIndex == read.semanticIndex; });
        if (written == vertex.varyings.end())
        {
            return "the pixel shader reads " + Named(read) + ", which the vertex shader does not write";
        }
        if (written->location != read.location || written->component != read.component)
        {
            return Named(read) + " is read at " + Place(read) + " and written at " + Place(*written) +
                   ": the registers of the two signatures do not line up";
        }
        if (written->type != read.type)
        {
            return Named(read) + " is read as " + read.type + " and written as " + written->type;
        }
    }
    return {};
}

std::string ShaderCodeFault(std::span<const std::uint8_t> bytes, ShaderStage stage)
{
    // Bytecode has to leave before the text checks, which would refuse it for having no stage
    // line.
    if (IsDxbc(bytes))
    {
        return {};
    }
    const bool container = IsShaderContainer(bytes);
    const std::string_view code = ShaderCodeOf(bytes);
    const std::string what = container ? "the shader container" : "the code, neither bytecode nor a shader container,";
    if (const std::string fault = ShaderReflectionFault(code); !fault.empty())
    {
        return what + " is malformed: " + fault;
    }
    // Can be dereferenced without a test, because the empty fault above means that the same code
    // parses.
    const std::optional<ShaderReflection> reflection = ParseShaderReflection(code);
    if (reflection->stage != stage)
    {
        return what + " holds a " + (reflection->stage == ShaderStage::Vertex ? "vertex" : "pixel") + " shader";
    }
    // A cheap test for truncated text: code cut inside main() has one "{" and no "}". It only
    // compares totals, so it doesn't see nesting order, and braces in comments count too.
    const auto opened = std::count(code.begin(), code.end(), '{');
    if (opened == 0 || opened != std::count(code.begin(), code.end(), '}'))
    {
        return what + " is cut: its GLSL ends inside a block or has none";
    }
    return {};
}

// Nothing is validated here: a name or number the parser refuses is written as it stands and fails
// when the code is read back. The GLSL follows unchanged, and its #version line may still come
// after these lines because GLSL allows comments before it.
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
    // finish() refuses an outputs line in a vertex shader, so a vertex reflection's colorOutputs
    // is dropped.
    if (reflection.stage == ShaderStage::Pixel)
    {
        code += "//! outputs " + std::to_string(reflection.colorOutputs) + "\n";
    }
    for (const auto& varying : reflection.varyings)
    {
        code += "//! varying " + varying.semantic + " " + std::to_string(varying.semanticIndex) + " " +
                std::to_string(varying.location) + " " + std::to_string(varying.component) + " " + varying.type + "\n";
    }
    code += glsl;
    return code;
}

// Doesn't look for an existing magic. Code packed twice carries two, and ShaderCodeOf takes off
// only one.
std::string PackShaderContainer(std::string_view code)
{
    std::string container(ShaderContainerMagic);
    container += code;
    return container;
}

bool IsShaderContainer(std::span<const std::uint8_t> bytes)
{
    // substr stops at the end of the text, so input shorter than the magic, even empty, just
    // compares unequal.
    return AsText(bytes).substr(0, ShaderContainerMagic.size()) == ShaderContainerMagic;
}

bool IsDxbc(std::span<const std::uint8_t> bytes)
{
    return AsText(bytes).substr(0, DxbcMagic.size()) == DxbcMagic;
}

// The result is a view into the given bytes, which must outlive it.
std::string_view ShaderCodeOf(std::span<const std::uint8_t> bytes)
{
    const std::string_view text = AsText(bytes);
    return IsShaderContainer(bytes) ? text.substr(ShaderContainerMagic.size()) : text;
}

} // namespace sorv::platform::gpu
