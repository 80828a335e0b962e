/*
 * Turns DXBC bytecode into SPIR-V words with vkd3d-shader. CompileDxbcToSpirv first scans the
 * descriptors to build the binding table, then for a vertex shader reads the input signature, and
 * only then compiles with that table. A refusal at any of these steps ends the work with its
 * reason in module.text and no words. What the library allocates is released here: messages by the
 * Messages destructor, the other results by explicit calls, which is why the loops over them break
 * rather than return.
 */
#include "platform/gpu/translator/DxbcFrontEnd.hpp"

#include "platform/gpu/translator/BindingRefusal.hpp"
#include "platform/gpu/translator/DxbcSignature.hpp"
#include "platform/gpu/translator/VkdShaderHeaders.hpp"

#include <cstring>
#include <optional>
#include <span>

namespace sorv::platform::gpu::translator {

namespace {

// The library's messages, freed with it.
class Messages
{
public:
    ~Messages() { vkd3d_shader_free_messages(m_text); }
    // For one library call per object: a second call would overwrite the pointer and the first
    // text would never be freed.
    char** out() { return &m_text; }
    // The library's text, or the result code when it wrote none.
    std::string text(int result) const
    {
        if (m_text != nullptr && *m_text != '\0')
        {
            // Becomes a std::string of its own, so the reason outlives this object.
            return m_text;
        }
        const std::string code = " (error " + std::to_string(result) + ")";
        switch (result)
        {
        case VKD3D_ERROR_INVALID_SHADER:
            return "the bytecode holds an instruction that cannot be read (an unknown opcode, or one malformed)" + code;
        case VKD3D_ERROR_NOT_IMPLEMENTED:
            return "the bytecode uses what the translator does not support" + code;
        default:
            return "the bytecode was refused" + code;
        }
    }

private:
    char* m_text = nullptr;
};

// The number the library stored in an enum member: it copies some from the
// bytecode unchecked, and a value outside the enum may not be read as one.
template <class Enum> std::uint32_t RawValue(const Enum& member)
{
    // The copy below takes exactly four bytes, so an enum of another size must not compile.
    static_assert(sizeof(Enum) == sizeof(std::uint32_t));
    std::uint32_t value = 0;
    std::memcpy(&value, &member, sizeof(value));
    return value;
}

// How one register class maps to bindings: shift is added to the register index, limit is the
// number of slots, and kind and prefix serve the refusal texts.
struct Register
{
    vkd3d_shader_descriptor_type type;
    char kind;
    std::uint32_t shift;
    std::uint32_t limit;
    const char* prefix;
};

// Takes the raw number rather than the enum, so a value the enum lacks reaches default like a UAV
// does.
std::optional<Register> RegisterOf(std::uint32_t type)
{
    switch (type)
    {
    case VKD3D_SHADER_DESCRIPTOR_TYPE_CBV:
        return Register{VKD3D_SHADER_DESCRIPTOR_TYPE_CBV, 'b', 0, MaxConstantBufferSlots, "cb"};
    case VKD3D_SHADER_DESCRIPTOR_TYPE_SRV:
        return Register{VKD3D_SHADER_DESCRIPTOR_TYPE_SRV, 't', TextureBindingShift, MaxShaderResourceSlots, "t"};
    case VKD3D_SHADER_DESCRIPTOR_TYPE_SAMPLER:
        return Register{VKD3D_SHADER_DESCRIPTOR_TYPE_SAMPLER, 's', SamplerBindingShift, MaxSamplerSlots, "s"};
    default:
        return std::nullopt;
    }
}

// The result only points at the bytecode and at next, so both must stay alive until the library
// call is over. next chains the structure that the call fills (the scan) or reads (the interface).
vkd3d_shader_compile_info CompileInfo(std::string_view bytecode, const void* next)
{
    vkd3d_shader_compile_info info{};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = next;
    info.source = {bytecode.data(), bytecode.size()};
    info.source_type = VKD3D_SHADER_SOURCE_DXBC_TPF;
    info.target_type = VKD3D_SHADER_TARGET_SPIRV_BINARY;
    info.log_level = VKD3D_SHADER_LOG_ERROR;
    return info;
}

// The bindings of every descriptor, or why one cannot be bound.
std::optional<std::string> BindDescriptors(std::string_view bytecode,
                                           std::vector<vkd3d_shader_resource_binding>& bindings)
{
    vkd3d_shader_scan_descriptor_info scan{};
    scan.type = VKD3D_SHADER_STRUCTURE_TYPE_SCAN_DESCRIPTOR_INFO;
    const vkd3d_shader_compile_info info = CompileInfo(bytecode, &scan);
    Messages messages;
    if (const int result = vkd3d_shader_scan(&info, messages.out()); result < 0)
    {
        return messages.text(result);
    }
    std::optional<std::string> refusal;
    for (const vkd3d_shader_descriptor_info& descriptor : std::span(scan.descriptors, scan.descriptor_count))
    {
        const std::optional<Register> kind = RegisterOf(RawValue(descriptor.type));
        // A descriptor without a bindable class is named with "u", as UAV registers are.
        const std::string name = (kind ? kind->prefix : "u") + std::to_string(descriptor.register_index);
        if (!kind)
        {
            refusal = UnbindableKind(name);
        }
        else if (descriptor.register_space != 0)
        {
            refusal = SpaceNotZero(name, descriptor.register_space);
        }
        else if (descriptor.register_index >= kind->limit)
        {
            refusal = RegisterOutOfRange(name, kind->kind, descriptor.register_index, kind->limit);
        }
        // Leaves the loop instead of the function, so that the scan's descriptors are still freed.
        // Bindings added before the refusal stay in the vector.
        if (refusal)
        {
            break;
        }
        vkd3d_shader_resource_binding binding{};
        binding.type = kind->type;
        binding.register_index = descriptor.register_index;
        binding.shader_visibility = VKD3D_SHADER_VISIBILITY_ALL;
        // Both flags, so that one entry matches whether the register holds a buffer or an image.
        binding.flags = VKD3D_SHADER_BINDING_FLAG_BUFFER | VKD3D_SHADER_BINDING_FLAG_IMAGE;
        // Descriptor set 0, binding number, count 1: t2 lands on TextureBindingShift + 2.
        binding.binding = {0, kind->shift + descriptor.register_index, 1};
        bindings.push_back(binding);
    }
    vkd3d_shader_free_scan_descriptor_info(&scan);
    return refusal;
}

// Why the layer cannot feed the input, if it cannot: the reflection line
// would not say it.
std::optional<std::string> UnfeedableInput(const ShaderReflection::Input& input,
                                           const std::vector<ShaderReflection::Input>& before)
{
    const std::string name = input.semantic + std::to_string(input.semanticIndex);
    // A smallest reflection text with this one input, such as "//! input TEXCOORD 1 2" for
    // TEXCOORD1 at v2. If the parser refuses it, the name does not fit the line format.
    const std::string probe = "//! stage vertex\n//! input " + input.semantic + " " +
                              std::to_string(input.semanticIndex) + " " + std::to_string(input.location) + "\n";
    // Checked before the probe, so that a register out of range gets the message that gives the
    // range.
    if (input.location >= MaxVertexInputs)
    {
        return name + ": the input at v" + std::to_string(input.location) + " cannot be fed (v0 to v" +
               std::to_string(MaxVertexInputs - 1) + ")";
    }
    if (!ParseShaderReflection(probe))
    {
        return "the input signature names an input no layout can: \"" + name + "\"";
    }
    // A signature may pack two inputs into one register, say TEXCOORD0 in v1.xy and TEXCOORD1 in
    // v1.zw. A location here feeds one input, so the second is refused.
    for (const ShaderReflection::Input& earlier : before)
    {
        if (earlier.location == input.location)
        {
            return name + ": v" + std::to_string(input.location) + " holds another input as well";
        }
    }
    return std::nullopt;
}

// The vertex inputs that a layout feeds: the signature less system values.
std::optional<std::string> SignatureInputs(std::string_view bytecode, std::vector<ShaderReflection::Input>& inputs)
{
    const vkd3d_shader_code code{bytecode.data(), bytecode.size()};
    vkd3d_shader_signature signature{};
    Messages messages;
    if (const int result = vkd3d_shader_parse_input_signature(&code, &signature, messages.out()); result < 0)
    {
        return messages.text(result);
    }
    std::optional<std::string> refusal;
    for (const vkd3d_shader_signature_element& element : std::span(signature.elements, signature.element_count))
    {
        // System values such as SV_VertexID come from the pipeline, not from a vertex buffer. An
        // element without a name has nothing a layout could match.
        if (RawValue(element.sysval_semantic) != VKD3D_SHADER_SV_NONE || element.semantic_name == nullptr)
        {
            continue;
        }
        ShaderReflection::Input input{element.semantic_name, element.semantic_index, element.register_index};
        refusal = UnfeedableInput(input, inputs);
        if (refusal)
        {
            break;
        }
        inputs.push_back(std::move(input));
    }
    vkd3d_shader_free_shader_signature(&signature);
    return refusal;
}

} // namespace

SpirvModule CompileDxbcToSpirv(const TranslatorRequest& request, std::string_view bytecode)
{
    SpirvModule module;
    // The varyings are what passes between the stages: what a vertex shader writes, or what
    // another stage reads.
    const SignatureSide varyings =
        request.stage == ShaderStage::Vertex ? SignatureSide::Outputs : SignatureSide::Inputs;
    // A signature that cannot be read gives an empty list here, not a refusal.
    module.signatureVaryings = SignatureVaryings(bytecode, varyings).value_or(std::vector<SignatureVarying>{});
    std::vector<vkd3d_shader_resource_binding> bindings;
    if (std::optional<std::string> refusal = BindDescriptors(bytecode, bindings))
    {
        module.text = std::move(*refusal);
        return module;
    }
    if (request.stage == ShaderStage::Vertex)
    {
        // Set before reading, so a vertex shader without inputs has an empty list rather than
        // none.
        module.signatureInputs.emplace();
        if (std::optional<std::string> refusal = SignatureInputs(bytecode, *module.signatureInputs))
        {
            module.text = std::move(*refusal);
            return module;
        }
    }
    vkd3d_shader_interface_info interface {
    };
    interface.type = VKD3D_SHADER_STRUCTURE_TYPE_INTERFACE_INFO;
    // A bare pointer into the vector: bindings must not grow or go away before the compile call
    // returns.
    interface.bindings = bindings.data();
    interface.binding_count = static_cast<unsigned>(bindings.size());
    const vkd3d_shader_compile_info info = CompileInfo(bytecode, &interface);
    vkd3d_shader_code spirv{};
    Messages messages;
    if (const int result = vkd3d_shader_compile(&info, &spirv, messages.out()); result < 0)
    {
        module.text = messages.text(result);
        return module;
    }
    const auto* words = static_cast<const std::uint32_t*>(spirv.code);
    // size counts bytes, so 20 bytes make 5 words. They are copied because the library's buffer is
    // freed next.
    module.words.assign(words, words + spirv.size / sizeof(std::uint32_t));
    vkd3d_shader_free_shader_code(&spirv);
    // A compile that succeeds with no output is given a reason too, so empty words come with a
    // text.
    if (module.words.empty())
    {
        module.text = "the bytecode made no SPIR-V";
    }
    return module;
}

} // namespace sorv::platform::gpu::translator
