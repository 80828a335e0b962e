/*
 * Turns a SPIR-V module into GLSL 4.50 through SPIRV-Cross and packs the text together with a
 * reflection of its bindings. Emit makes one pass: the Emitter checks resources, then renames and
 * redecorates them while filling the reflection, and only then is the GLSL compiled. Names set
 * before compilation are what WrapFlattened and SplitRegisters search for in the text afterwards,
 * so both sides must change together. EmitShaderCode repeats the pass when a constant buffer can
 * only be expressed after its integer members have been retyped as floats.
 */
#include "platform/gpu/translator/GlslBackEnd.hpp"

#include "platform/gpu/translator/BindingRefusal.hpp"
#include "platform/gpu/translator/ConstantBufferPacking.hpp"
#include "platform/gpu/translator/ShaderSemantic.hpp"
#include "platform/gpu/translator/SpirvBlockRetyping.hpp"
#include "platform/gpu/translator/VaryingPacking.hpp"

#include <spirv_cross_c.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <set>
#include <span>

namespace sorv::platform::gpu::translator {

namespace {

// A failure of the translation, with what to say.
struct Refusal
{
    std::string text;
    // A block whose integer members are to be retyped as floats, and the
    // module emitted again (SpirvBlockRetyping.hpp).
    std::uint32_t retype = 0;
};

// Owns the SPIRV-Cross context, from which the parsed module, compiler, options, resource lists
// and GLSL text are allocated; they all die with it, so whatever outlives a pass must be copied
// out. The callback holds a pointer to m_error, which is why the object can be neither copied nor
// moved.
class Context
{
public:
    Context()
    {
        spvc_context_create(&m_context);
        spvc_context_set_error_callback(
            m_context, [](void* text, const char* error) { *static_cast<std::string*>(text) = error; }, &m_error);
    }
    ~Context() { spvc_context_destroy(m_context); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    spvc_context get() const { return m_context; }
    const std::string& error() const { return m_error; }

private:
    spvc_context m_context = nullptr;
    std::string m_error;
};

// Gives a view of a list owned by the context. If the query fails the list stays null with a count
// of 0, so callers simply iterate over nothing.
std::span<const spvc_reflected_resource> Resources(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    std::size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return {list, count};
}

// Multiplies the array dimensions, so float[2][3] gives 6 and a type that is no array gives 1. A
// dimension of 0 (a runtime array) or one set by a specialization constant counts as 1.
std::uint32_t Elements(spvc_type type)
{
    std::uint32_t elements = 1;
    for (unsigned d = 0; d < spvc_type_get_num_array_dimensions(type); ++d)
    {
        if (spvc_type_array_dimension_is_literal(type, d))
        {
            elements *= std::max<std::uint32_t>(spvc_type_get_array_dimension(type, d), 1);
        }
    }
    return elements;
}

// The member's type as the packing sees it: memory order decides what a
// matrix's vectors are.
PackedType DescribeType(spvc_compiler compiler, spvc_type_id id, bool rowMajor)
{
    // Recurses through structures and copies what the packing needs, so the result no longer
    // refers to the compiler.
    const spvc_type type = spvc_compiler_get_type_handle(compiler, id);
    PackedType packed;
    packed.elements = Elements(type);
    const spvc_basetype base = spvc_type_get_basetype(type);
    if (base == SPVC_BASETYPE_STRUCT)
    {
        packed.kind = PackedType::Kind::Structure;
        // Names and member decorations belong to the structure itself, not to an array type
        // wrapped around it, hence the base type's id for those queries.
        const spvc_type_id structure = spvc_type_get_base_type_id(type);
        for (unsigned n = 0; n < spvc_type_get_num_member_types(type); ++n)
        {
            const bool memberRowMajor =
                spvc_compiler_has_member_decoration(compiler, structure, n, SpvDecorationRowMajor);
            packed.members.push_back(DescribeType(compiler, spvc_type_get_member_type(type, n), memberRowMajor));
            packed.memberNames.emplace_back(spvc_compiler_get_member_name(compiler, structure, n));
        }
        return packed;
    }
    packed.floating = base == SPVC_BASETYPE_FP32 || base == SPVC_BASETYPE_FP64 || base == SPVC_BASETYPE_FP16;
    // Types narrower than a byte, such as booleans, would divide to 0; they count as one byte.
    packed.componentBytes = std::max<std::uint32_t>(spvc_type_get_bit_width(type) / 8, 1);
    const std::uint32_t columns = spvc_type_get_columns(type);
    const std::uint32_t size = spvc_type_get_vector_size(type);
    if (columns > 1)
    {
        packed.kind = PackedType::Kind::Matrix;
        // A matrix of 4 columns with 3 components each is 4 vectors of 3 in column-major order,
        // but 3 vectors of 4 in row-major order.
        packed.vectors = rowMajor ? size : columns;
        packed.components = rowMajor ? columns : size;
    }
    else
    {
        packed.components = size;
    }
    return packed;
}

// The row-major flag is a matter for matrix members, which DescribeType looks up one by one, so
// false has no effect on the block itself.
PackedType DescribeBlock(spvc_compiler compiler, spvc_type_id blockType)
{
    return DescribeType(compiler, blockType, false);
}

// Sets the offsets and strides of the structure's members, nested ones too.
void ApplyOffsets(spvc_compiler compiler, spvc_type_id id, const PackedType& structure)
{
    const spvc_type type = spvc_compiler_get_type_handle(compiler, id);
    const spvc_type_id base = spvc_type_get_base_type_id(type);
    // The members were described in declaration order, so offsets[n], structure.members[n] and
    // SPIR-V member n are the same member.
    const std::vector<PackedMember> offsets = PackLikeDirect3D(structure.members);
    for (std::size_t n = 0; n < structure.members.size(); ++n)
    {
        const auto index = static_cast<unsigned>(n);
        spvc_compiler_set_member_decoration(compiler, base, index, SpvDecorationOffset, offsets[n].offset);
        const spvc_type_id memberType = spvc_type_get_member_type(type, index);
        if (offsets[n].arrayStride != 0)
        {
            // SPIR-V puts the array stride on the array type, whereas the offset and the matrix
            // stride are decorations of the structure's member.
            spvc_compiler_set_decoration(compiler, memberType, SpvDecorationArrayStride, offsets[n].arrayStride);
        }
        if (structure.members[n].kind == PackedType::Kind::Matrix)
        {
            // Every vector of a matrix starts a new 16-byte register in a Direct3D constant
            // buffer, whatever its component count.
            spvc_compiler_set_member_decoration(compiler, base, index, SpvDecorationMatrixStride, 16);
        }
        if (structure.members[n].kind == PackedType::Kind::Structure)
        {
            // Offsets in SPIR-V count from the start of the enclosing structure, so the nested one
            // is packed from its own beginning, without adding the parent's offset.
            ApplyOffsets(compiler, memberType, structure.members[n]);
        }
    }
}

// The offsets and strides the module gives the structure's members.
std::vector<PackedMember> OffsetsOf(spvc_compiler compiler, spvc_type_id id, const PackedType& structure)
{
    const spvc_type type = spvc_compiler_get_type_handle(compiler, id);
    const spvc_type_id base = spvc_type_get_base_type_id(type);
    std::vector<PackedMember> offsets(structure.members.size());
    for (std::size_t n = 0; n < structure.members.size(); ++n)
    {
        const auto index = static_cast<unsigned>(n);
        offsets[n].offset = spvc_compiler_get_member_decoration(compiler, base, index, SpvDecorationOffset);
        // Only real arrays are asked for a stride; for single elements it stays at the default.
        // Unlike ApplyOffsets, this reads one level and does not descend into nested structures.
        if (structure.members[n].elements > 1)
        {
            offsets[n].arrayStride = spvc_compiler_get_decoration(compiler, spvc_type_get_member_type(type, index),
                                                                  SpvDecorationArrayStride);
        }
    }
    return offsets;
}

// A register of bytecode (its variable, of width components) and the
// signature's elements in it, each at a place and from a first component
// of the variable.
struct SplitRegister
{
    // The place is where the varying sits between the stages, while from counts inside the
    // variable. For a variable that begins at y with width 3, an element at z has place component
    // 2 but from 1.
    struct Element
    {
        std::string name;
        VaryingPlace place;
        std::uint32_t from = 0;
        std::uint32_t components = 1;
    };
    std::string name;
    std::uint32_t width = 4;
    std::vector<Element> elements;
};

std::string Upper(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The GLSL type of components of the base type.
std::string GlslType(spvc_basetype base, std::uint32_t components)
{
    const bool signedInteger = base == SPVC_BASETYPE_INT32;
    const bool unsignedInteger = base == SPVC_BASETYPE_UINT32;
    if (components == 1)
    {
        return signedInteger ? "int" : unsignedInteger ? "uint" : "float";
    }
    return (signedInteger ? "ivec" : unsignedInteger ? "uvec" : "vec") + std::to_string(components);
}

// The working state of one pass. Its methods change the compiler's names and decorations and
// append to the reflection, so they have to run before compilation and only once each. The
// flattened and splits lists carry to the text stage what cannot be done through the compiler.
struct Emitter
{
    spvc_compiler compiler = nullptr;
    ShaderStage stage = ShaderStage::Vertex;
    const SpirvModule* module = nullptr;
    ShaderReflection reflection;
    // Blocks flattened to vec4 rows: wrapped in a block of their slot once
    // SPIRV-Cross has written them.
    std::vector<std::string> flattened;
    // Bytecode: the registers whose elements become varyings of their own.
    std::vector<SplitRegister> splits;
    // Names already handed out by varyingName, which keeps them unique within the shader.
    std::set<std::string> varyingNames;

    // Uniform names are shared by all stages of a linked GL program, so slot 0 of both stages must
    // not have one name: it becomes vs_b0 and ps_b0.
    std::string prefix() const { return stage == ShaderStage::Vertex ? "vs_" : "ps_"; }

    std::string nameOf(spvc_variable_id id, const char* fallback) const
    {
        const char* name = spvc_compiler_get_name(compiler, id);
        return name && *name ? name : fallback;
    }

    // The register of a resource from its binding, shifted per class.
    std::optional<Refusal> slotOf(const spvc_reflected_resource& resource, char kind, std::uint32_t shift,
                                  std::uint32_t limit, std::uint32_t& slot) const
    {
        // The name is only for the refusal's text; "?" stands in when neither the resource nor its
        // variable has one.
        const std::string name = resource.name && *resource.name ? resource.name : nameOf(resource.id, "?");
        const std::uint32_t space = spvc_compiler_get_decoration(compiler, resource.id, SpvDecorationDescriptorSet);
        if (space != 0)
        {
            return Refusal{SpaceNotZero(name, space)};
        }
        const std::uint32_t binding = spvc_compiler_get_decoration(compiler, resource.id, SpvDecorationBinding);
        // This may wrap when the binding lies below the shift, so the test that follows looks at
        // that case first. With a shift of 100, say, binding 103 is slot 3, while binding 98 is
        // refused and reported as 98.
        slot = binding - shift;
        if (binding < shift || slot >= limit)
        {
            return Refusal{RegisterOutOfRange(name, kind, binding < shift ? binding : slot, limit)};
        }
        return std::nullopt;
    }

    // Stops at the first resource of a kind that has no binding here. Combined sampled images are
    // among them because textures() accepts separate images and samplers only; the ones it builds
    // itself are not in this list, which was taken earlier.
    std::optional<Refusal> refuseUnbindable(spvc_resources resources) const
    {
        const spvc_resource_type kinds[] = {SPVC_RESOURCE_TYPE_STORAGE_BUFFER,        SPVC_RESOURCE_TYPE_STORAGE_IMAGE,
                                            SPVC_RESOURCE_TYPE_ATOMIC_COUNTER,        SPVC_RESOURCE_TYPE_PUSH_CONSTANT,
                                            SPVC_RESOURCE_TYPE_SUBPASS_INPUT,         SPVC_RESOURCE_TYPE_SAMPLED_IMAGE,
                                            SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE};
        for (const spvc_resource_type kind : kinds)
        {
            for (const spvc_reflected_resource& resource : Resources(resources, kind))
            {
                const std::string name = resource.name && *resource.name ? resource.name : nameOf(resource.id, "?");
                return Refusal{UnbindableKind(name)};
            }
        }
        return std::nullopt;
    }

    // Settles each uniform block in one of three ways: it stays a block with its offsets, it is
    // flattened to vec4 rows, or it is refused with its id so that its integers can be retyped.
    // The reflection records the same name and slot for the first two.
    std::optional<Refusal> constantBuffers(spvc_resources resources)
    {
        for (const spvc_reflected_resource& resource : Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER))
        {
            std::uint32_t slot = 0;
            if (auto refusal = slotOf(resource, 'b', 0, MaxConstantBufferSlots, slot))
            {
                return refusal;
            }
            // Read before the renaming below, since explicitlyPacked and the refusal's text go by
            // the name from the source.
            const std::string source = nameOf(resource.base_type_id, resource.name);
            const std::string block = prefix() + "b" + std::to_string(slot);
            const PackedType layout = DescribeBlock(compiler, resource.base_type_id);
            // packoffset blocks keep glslang's offsets, which may still be
            // out of GLSL's reach (members placed in another order).
            std::vector<PackedMember> offsets;
            if (module->explicitlyPacked.contains(source))
            {
                offsets = OffsetsOf(compiler, resource.type_id, layout);
            }
            else
            {
                offsets = PackLikeDirect3D(layout.members);
                // The computed offsets are written back into the module as well, so that the GLSL
                // is laid out as the check below assumes.
                ApplyOffsets(compiler, resource.type_id, layout);
            }
            if (const std::optional<std::string> member = FirstUnstatableMember(layout, offsets))
            {
                // SPIRV-Cross flattens a block only when its members share one basic type, and the
                // rows are vec4. A block with integers is therefore refused, and its id, never 0
                // in SPIR-V, asks EmitShaderCode for another attempt.
                if (!FloatsOnly(layout))
                {
                    return Refusal{"cbuffer " + source + ": the member " + *member +
                                       " lies where GLSL cannot put it (Direct3D's packing)",
                                   resource.id};
                }
                // SPIRV-Cross names the flattened array after the block's type. The "_rows" suffix
                // is what WrapFlattened looks for, and it leaves the plain name free for the block
                // put around the array.
                spvc_compiler_set_name(compiler, resource.base_type_id, (block + "_rows").c_str());
                spvc_compiler_flatten_buffer_block(compiler, resource.id);
                flattened.push_back(block);
                reflection.constantBuffers.push_back({block, slot});
                continue;
            }
            // In GLSL the type's name becomes the block's name, which the reflection pairs with
            // the slot. The instance gets a trailing underscore, as in vs_b0_, to stay distinct
            // from it.
            spvc_compiler_set_name(compiler, resource.base_type_id, block.c_str());
            spvc_compiler_set_name(compiler, resource.id, (block + "_").c_str());
            // Without these decorations no binding is written into the GLSL, where the shifted or
            // per-stage numbers would mean something else; the name carries the slot instead.
            spvc_compiler_unset_decoration(compiler, resource.id, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, resource.id, SpvDecorationDescriptorSet);
            reflection.constantBuffers.push_back({block, slot});
        }
        return std::nullopt;
    }

    // GLSL for OpenGL has no separate textures and samplers, so each pair the shader uses becomes
    // one combined sampler. A texture read through two samplers thus yields two entries with the
    // same texture slot.
    std::optional<Refusal> textures(spvc_resources resources)
    {
        for (const spvc_reflected_resource& image : Resources(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE))
        {
            std::uint32_t slot = 0;
            // Only the check matters here and the slot is discarded. It guarantees that
            // subtracting the shifts from the bindings further down cannot wrap.
            if (auto refusal = slotOf(image, 't', TextureBindingShift, MaxShaderResourceSlots, slot))
            {
                return refusal;
            }
        }
        for (const spvc_reflected_resource& sampler : Resources(resources, SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS))
        {
            std::uint32_t slot = 0;
            if (auto refusal = slotOf(sampler, 's', SamplerBindingShift, MaxSamplerSlots, slot))
            {
                return refusal;
            }
        }
        spvc_variable_id dummy = 0;
        // Has to come before the combining step, which pairs the dummy with images read without a
        // sampler. The id stays 0 when no such read exists, and no real sampler has that id.
        spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy);
        spvc_compiler_build_combined_image_samplers(compiler);
        const spvc_combined_image_sampler* pairs = nullptr;
        std::size_t count = 0;
        spvc_compiler_get_combined_image_samplers(compiler, &pairs, &count);
        for (const spvc_combined_image_sampler& pair : std::span(pairs, count))
        {
            const std::uint32_t texture =
                spvc_compiler_get_decoration(compiler, pair.image_id, SpvDecorationBinding) - TextureBindingShift;
            // A read without a sampler (Load, GetDimensions) has a name of
            // its own beside the texture's sampled reads; s0's state is
            // bound to it, which such reads ignore.
            const bool unsampled = pair.sampler_id == dummy;
            const std::uint32_t sampler =
                unsampled ? 0
                          : spvc_compiler_get_decoration(compiler, pair.sampler_id, SpvDecorationBinding) -
                                SamplerBindingShift;
            // Texture 2 with sampler 1 in a pixel shader becomes ps_t2_s1, and its reads without a
            // sampler go through ps_t2_unsampled.
            const std::string name = prefix() + "t" + std::to_string(texture) +
                                     (unsampled ? std::string("_unsampled") : "_s" + std::to_string(sampler));
            spvc_compiler_set_name(compiler, pair.combined_id, name.c_str());
            spvc_compiler_unset_decoration(compiler, pair.combined_id, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, pair.combined_id, SpvDecorationDescriptorSet);
            reflection.textures.push_back({name, texture, sampler});
        }
        return std::nullopt;
    }

    // "//! input" of every vertex input, a matrix one per vector.
    void inputs(spvc_resources resources)
    {
        for (const spvc_reflected_resource& input : Resources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT))
        {
            const char* semantic = spvc_compiler_get_decoration_string(compiler, input.id, SpvDecorationUserSemantic);
            // The variable's own name serves when the module carries no semantic for it.
            const SplitSemantic split = SplitSemanticName(semantic && *semantic ? semantic : input.name);
            const std::uint32_t location = spvc_compiler_get_decoration(compiler, input.id, SpvDecorationLocation);
            const spvc_type type = spvc_compiler_get_type_handle(compiler, input.type_id);
            // A matrix takes one location per column and an array one per element: four columns
            // with semantic index 0 at location 3 give indices 0 to 3 at locations 3 to 6.
            const std::uint32_t vectors = std::max<std::uint32_t>(spvc_type_get_columns(type), 1) * Elements(type);
            for (std::uint32_t n = 0; n < vectors; ++n)
            {
                reflection.inputs.push_back({split.name, split.index + n, location + n});
            }
        }
    }

    // The varyings between the stages: vertex outputs, pixel inputs.
    std::vector<spvc_reflected_resource> varyings(spvc_resources resources) const
    {
        const auto listed = Resources(resources, stage == ShaderStage::Vertex ? SPVC_RESOURCE_TYPE_STAGE_OUTPUT
                                                                              : SPVC_RESOURCE_TYPE_STAGE_INPUT);
        std::vector<spvc_reflected_resource> sorted(listed.begin(), listed.end());
        // Sorting by location makes the names given later independent of declaration order; being
        // stable, it leaves variables that share a location in the order listed. The result is a
        // copy, so callers may change locations while going through it.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const spvc_reflected_resource& a, const spvc_reflected_resource& b)
                         { return location(a.id) < location(b.id); });
        return sorted;
    }

    std::uint32_t location(spvc_variable_id id) const
    {
        return spvc_compiler_get_decoration(compiler, id, SpvDecorationLocation);
    }

    // A name of the varying's meaning, which the driver's link errors show.
    std::string varyingName(const std::string& semantic, std::uint32_t index, const std::string& fallback)
    {
        // The semantic "texcoord" with index 1 gives varying_TEXCOORD1. If that is taken,
        // underscores are appended until the name is new, since two globals of one name would not
        // compile.
        std::string name = "varying_" + (semantic.empty() ? fallback : Upper(semantic) + std::to_string(index));
        while (!varyingNames.insert(name).second)
        {
            name += "_";
        }
        return name;
    }

    void place(spvc_variable_id id, VaryingPlace at)
    {
        spvc_compiler_set_decoration(compiler, id, SpvDecorationLocation, at.location);
        // Component 0 is GLSL's default and needs no decoration.
        if (at.component != 0)
        {
            spvc_compiler_set_decoration(compiler, id, SpvDecorationComponent, at.component);
        }
    }

    // HLSL source: each varying where the compiler would pack it, named
    // by its semantic.
    void packVaryings(spvc_resources resources)
    {
        std::uint32_t unnamed = 0;
        for (const spvc_reflected_resource& varying : varyings(resources))
        {
            // The map's keys are the locations the module came with, so the lookup must precede
            // place(), which overwrites the location.
            const auto packed = module->packedVaryings.find(location(varying.id));
            if (packed != module->packedVaryings.end())
            {
                place(varying.id, packed->second);
            }
            const char* semantic = spvc_compiler_get_decoration_string(compiler, varying.id, SpvDecorationUserSemantic);
            const SplitSemantic split = SplitSemanticName(semantic ? semantic : "");
            // The counter advances for every varying, named or not, so a fallback such as
            // varying_l2 tells the varying's position in location order.
            spvc_compiler_set_name(compiler, varying.id,
                                   varyingName(split.name, split.index, "l" + std::to_string(unnamed++)).c_str());
            // Without a packed place or a semantic the varying is still emitted under its name,
            // but there is nothing to state about it in the reflection.
            if (packed == module->packedVaryings.end() || split.name.empty())
            {
                continue;
            }
            // A matrix or an array: one register per row.
            const spvc_type type = spvc_compiler_get_type_handle(compiler, varying.type_id);
            const std::uint32_t rows = std::max<std::uint32_t>(spvc_type_get_columns(type), 1) * Elements(type);
            const std::string rowType = GlslType(spvc_type_get_basetype(type), spvc_type_get_vector_size(type));
            for (std::uint32_t row = 0; row < rows; ++row)
            {
                // Each row counts up both the semantic index and the location: three rows of
                // TEXCOORD2 from location 5 are TEXCOORD2 to TEXCOORD4 at 5 to 7. Only a single
                // row can start past x; several rows are stated from component 0.
                reflection.varyings.push_back({Upper(split.name), split.index + row, packed->second.location + row,
                                               rows == 1 ? packed->second.component : 0, rowType});
            }
        }
    }

    // Bytecode: each register's variable becomes a plain one of the
    // shader, and each element of the signature in it a varying of its own
    // (SplitRegisters writes them).
    void splitRegisters(spvc_resources resources)
    {
        const std::vector<spvc_reflected_resource> declared = varyings(resources);
        // Collects the registers of both the signature and the module. One that the signature
        // lists but the module does not declare still takes a number, so the numbers after it do
        // not depend on which registers this shader touches.
        std::set<std::uint32_t> registers;
        for (const SignatureVarying& element : *module->signatureVaryings)
        {
            registers.insert(element.reg);
        }
        for (const spvc_reflected_resource& varying : declared)
        {
            registers.insert(location(varying.id));
        }
        const std::string kind = stage == ShaderStage::Vertex ? "o" : "v";
        for (const spvc_reflected_resource& varying : declared)
        {
            const std::uint32_t reg = location(varying.id);
            // Locations are handed out without gaps, by position in the sorted set: registers 0, 2
            // and 5 become locations 0, 1 and 2.
            const auto rank = static_cast<std::uint32_t>(std::distance(registers.begin(), registers.find(reg)));
            const std::uint32_t first = spvc_compiler_get_decoration(compiler, varying.id, SpvDecorationComponent);
            const spvc_type type = spvc_compiler_get_type_handle(compiler, varying.type_id);
            const spvc_basetype base = spvc_type_get_basetype(type);
            const std::uint32_t width = std::clamp<std::uint32_t>(spvc_type_get_vector_size(type), 1, 4);
            SplitRegister split{"register_" + kind + std::to_string(reg), width, {}};
            for (const SignatureVarying& element : *module->signatureVaryings)
            {
                // The mask is read as one run of bits: 0b1100 starts at component 2 and has 2
                // components. A mask of 0 would give 32 here and is excluded by the next test.
                const auto component = static_cast<std::uint32_t>(std::countr_zero(element.mask));
                const auto components = static_cast<std::uint32_t>(std::popcount(element.mask));
                // An element belongs to this variable only if it lies wholly inside it, because
                // one register may be declared as several variables with different first
                // components.
                if (element.reg == reg && element.mask != 0 && component >= first &&
                    component + components <= first + width)
                {
                    // An element without a usable name is left out of the reflection but still
                    // becomes a varying below, so its data is passed on.
                    if (!element.semantic.empty())
                    {
                        reflection.varyings.push_back({Upper(element.semantic), element.semanticIndex, rank, component,
                                                       GlslType(base, components)});
                    }
                    split.elements.push_back({varyingName(element.semantic, element.semanticIndex, split.name),
                                              {rank, component},
                                              component - first,
                                              components});
                }
            }
            // With no matching element the whole variable travels as one varying, named after the
            // register, such as varying_o3. Without it the variable would be left with no link to
            // the other stage.
            if (split.elements.empty())
            {
                split.elements.push_back({varyingName({}, 0, kind + std::to_string(reg)), {rank, first}, 0, width});
            }
            spvc_compiler_set_name(compiler, varying.id, split.name.c_str());
            // The variable turns into a plain global, which can have no location, and the element
            // varyings take over its place. Dropping both decorations here also keeps a stale
            // layout out of the qualifiers that SplitRegisters copies.
            spvc_compiler_unset_decoration(compiler, varying.id, SpvDecorationLocation);
            spvc_compiler_unset_decoration(compiler, varying.id, SpvDecorationComponent);
            splits.push_back(std::move(split));
        }
    }

    void outputs(spvc_resources resources)
    {
        for (const spvc_reflected_resource& output : Resources(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT))
        {
            const std::uint32_t location = spvc_compiler_get_decoration(compiler, output.id, SpvDecorationLocation);
            const spvc_type type = spvc_compiler_get_type_handle(compiler, output.type_id);
            // Counts up to the highest location used, gaps included: a single output at location 2
            // gives 3, and an array of 4 at location 0 gives 4.
            reflection.colorOutputs = std::max(reflection.colorOutputs, location + Elements(type));
        }
    }
};

// SPIRV-Cross writes a flattened block as "uniform vec4 <name>_rows[n];":
// the layer binds blocks, so it goes into one named for its slot.
std::string WrapFlattened(std::string glsl, const std::vector<std::string>& blocks)
{
    for (const std::string& block : blocks)
    {
        const std::string declaration = "uniform vec4 " + block + "_rows[";
        const std::size_t at = glsl.find(declaration);
        // A missing declaration passes npos on to end, so one test covers both searches, and such
        // a block is left as it is.
        const std::size_t end = at == std::string::npos ? at : glsl.find(";\n", at);
        if (end == std::string::npos)
        {
            continue;
        }
        // Skips the 8 characters of "uniform ", since a block member does not repeat that
        // qualifier, and stops before the semicolon.
        const std::string rows = glsl.substr(at + 8, end - at - 8);
        // The block gets no instance name, so its member stays visible globally and the shader's
        // existing uses of vs_b0_rows[...] remain valid. The old semicolon is replaced along with
        // the declaration, the newline after it is kept.
        glsl.replace(at, end + 1 - at, "layout(std140) uniform " + block + "\n{\n    " + rows + ";\n};");
    }
    return glsl;
}

// The GLSL type of components of the register's type ("vec4", "ivec4",
// "uint" and the like).
std::string ElementType(std::string_view registerType, std::uint32_t components)
{
    const bool signedInteger = registerType.starts_with("ivec") || registerType == "int";
    const bool unsignedInteger = registerType.starts_with("uvec") || registerType == "uint";
    if (components == 1)
    {
        return signedInteger ? "int" : unsignedInteger ? "uint" : "float";
    }
    return (signedInteger ? "ivec" : unsignedInteger ? "uvec" : "vec") + std::to_string(components);
}

// Declares the split registers' variables as plain ones and each element
// as a varying with the register's qualifiers, copied from the register
// after the shader's main (vertex) or into it before (pixel). Nothing when
// a register's declaration is not where SPIRV-Cross writes it.
std::optional<std::string> SplitRegisters(std::string glsl, const std::vector<SplitRegister>& splits, ShaderStage stage)
{
    if (splits.empty())
    {
        return glsl;
    }
    // Must match SPIRV-Cross's text exactly; any other form of main makes the function give up
    // rather than produce a shader without its copies.
    constexpr std::string_view Main = "void main()\n{";
    const std::size_t main = glsl.find(Main);
    if (main == std::string::npos)
    {
        return std::nullopt;
    }
    // With the original body in a function of its own, the copies in the new main run even when
    // that body returns early.
    glsl.replace(main, Main.size(), "void translated_main()\n{");
    const std::string_view direction = stage == ShaderStage::Vertex ? "out" : "in";
    std::string copies;
    for (const SplitRegister& split : splits)
    {
        // The space before and the semicolon after keep register_o1 from matching inside
        // register_o10. Globals are declared ahead of the functions, so the first hit is the
        // declaration and not a use.
        const std::size_t name = glsl.find(" " + split.name + ";\n");
        // When the declaration is on the very first line, rfind returns npos and adding 1 wraps it
        // to 0, the start of the text.
        const std::size_t start = name == std::string::npos ? name : glsl.rfind('\n', name) + 1;
        const std::string line = start == std::string::npos ? std::string() : glsl.substr(start, name - start);
        // Takes the line apart from its end: in "flat in ivec4 register_v1;" the last space before
        // the name precedes the type, the direction must stand directly before that space, and
        // "flat " is left as the qualifiers.
        const std::size_t type = line.rfind(' ');
        const std::size_t io = type == std::string::npos ? type : line.rfind(direction, type);
        // The direction has to be a whole word, at the line's start or after a space, so an "in"
        // that ends a longer word is not taken for it.
        if (io == std::string::npos || io + direction.size() != type || (io != 0 && line[io - 1] != ' '))
        {
            return std::nullopt;
        }
        const std::string qualifiers = line.substr(0, io);
        const std::string registerType = line.substr(type + 1);
        std::string declarations = registerType + " " + split.name + ";\n";
        for (const SplitRegister::Element& element : split.elements)
        {
            // Qualifiers such as flat are repeated on every element, as the register's variable no
            // longer carries them; integer pixel inputs would not compile without flat.
            declarations += "layout(location = " + std::to_string(element.place.location) +
                            ", component = " + std::to_string(element.place.component) + ") " + qualifiers +
                            std::string(direction) + " " + ElementType(registerType, element.components) + " " +
                            element.name + ";\n";
            // The swizzle is cut from "xyzw": from 2 with 2 components gives register_v1.zw. A
            // register of one component is a scalar and is copied whole.
            const std::string part =
                split.width == 1 ? split.name
                                 : split.name + "." + std::string("xyzw").substr(element.from, element.components);
            copies += "    " +
                      (stage == ShaderStage::Vertex ? element.name + " = " + part : part + " = " + element.name) +
                      ";\n";
        }
        // The 3 extra characters are the space before the name and the semicolon and newline after
        // it, which the new declarations bring themselves.
        glsl.replace(start, name + split.name.size() + 3 - start, declarations);
    }
    const std::string call = "    translated_main();\n";
    // A vertex shader's registers hold their results only after the body has run, while a pixel
    // shader's must be filled before it reads them.
    glsl += "\nvoid main()\n{\n" + (stage == ShaderStage::Vertex ? call + copies : copies + call) + "}\n";
    return glsl;
}

} // namespace

namespace {

// Makes one complete attempt on a fresh context. The retype argument is written only on a refusal,
// and a nonzero value there means that the failure may go away once that block's integers are
// floats.
Translation Emit(const SpirvModule& module, ShaderStage stage, std::uint32_t& retype)
{
    Context context;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    // The compiler takes over the parsed module, so ir is not to be used after this. Either
    // failure leaves its reason in the context, and it is copied before the context goes.
    if (spvc_context_parse_spirv(context.get(), module.words.data(), module.words.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(context.get(), SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &compiler) != SPVC_SUCCESS)
    {
        return {{}, context.error()};
    }
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    // Plain OpenGL GLSL is wanted, which is why textures() has to combine images with samplers.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    // SV_InstanceID counts from the draw's first instance, as gl_InstanceID.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE, SPVC_FALSE);
    // The settings count only once they are installed, so this must stay ahead of the compilation.
    spvc_compiler_install_compiler_options(compiler, options);

    const SpvExecutionModel model = spvc_compiler_get_execution_model(compiler);
    const SpvExecutionModel wanted = stage == ShaderStage::Vertex ? SpvExecutionModelVertex : SpvExecutionModelFragment;
    // Checked before anything is renamed, since the stage decides the prefixes and which list the
    // varyings come from.
    if (model != wanted)
    {
        return {{},
                std::string("the shader is not a ") + (stage == ShaderStage::Vertex ? "vertex" : "pixel") + " shader"};
    }
    spvc_resources resources = nullptr;
    // A snapshot: variables created later, such as the combined samplers, do not appear in it, and
    // its names stay the original ones after renaming.
    spvc_compiler_create_shader_resources(compiler, &resources);
    Emitter emitter{compiler, stage, &module, {}, {}, {}, {}};
    emitter.reflection.stage = stage;
    std::optional<Refusal> refusal = emitter.refuseUnbindable(resources);
    if (!refusal)
    {
        refusal = emitter.constantBuffers(resources);
    }
    if (!refusal)
    {
        refusal = emitter.textures(resources);
    }
    if (refusal)
    {
        retype = refusal->retype;
        return {{}, refusal->text};
    }
    // A module with signature varyings comes from bytecode, where one register can hold several
    // semantics and has to be split; otherwise each variable has its own semantic and is only
    // moved and named.
    if (module.signatureVaryings)
    {
        emitter.splitRegisters(resources);
    }
    else
    {
        emitter.packVaryings(resources);
    }
    if (stage == ShaderStage::Pixel)
    {
        emitter.outputs(resources);
    }
    else if (module.signatureInputs)
    {
        // A signature that came with the module is preferred to the variables' decorations and
        // names.
        emitter.reflection.inputs = *module.signatureInputs;
    }
    else
    {
        emitter.inputs(resources);
    }
    const char* glsl = nullptr;
    // All names and decorations must be final by now, because the text is written from them. The
    // pointer belongs to the context, and the call below copies the text into a string.
    if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || glsl == nullptr)
    {
        return {{}, context.error()};
    }
    std::optional<std::string> split = SplitRegisters(WrapFlattened(glsl, emitter.flattened), emitter.splits, stage);
    if (!split)
    {
        return {{}, "the varyings of the bytecode's registers cannot be declared one per element"};
    }
    // The reflection is written together with the finished text, so the names in it must be those
    // that the two text steps left in place.
    const std::string code = MakeShaderCode(emitter.reflection, *split);
    // What the layer would refuse is refused here, with a reason.
    if (const std::string fault = ShaderReflectionFault(code); !fault.empty())
    {
        return {{}, "the shader's resources or inputs cannot be stated for this layer: " + fault};
    }
    return {PackShaderContainer(code), {}};
}

} // namespace

// Each round either returns or retypes one more block. A block that is asked for a second time
// ends the loop with its refusal, so retyping that did not help cannot repeat forever.
Translation EmitShaderCode(const SpirvModule& module, ShaderStage stage)
{
    SpirvModule retyped;
    const SpirvModule* emitted = &module;
    std::set<std::uint32_t> tried;
    for (;;)
    {
        std::uint32_t retype = 0;
        Translation translation = Emit(*emitted, stage, retype);
        if (retype == 0 || !tried.insert(retype).second)
        {
            return translation;
        }
        // The caller's module is const, so it is copied at the first retyping only; later rounds
        // build on the same copy and keep the blocks already changed.
        if (emitted != &retyped)
        {
            retyped = module;
            emitted = &retyped;
        }
        // When retyping fails, the first refusal is kept and the reason appended, so the message
        // names both the member and the obstacle.
        if (const std::optional<std::string> why = RetypeIntegerMembersAsFloats(retyped.words, retype))
        {
            return {{}, translation.text + ", and it cannot be read from rows: " + *why};
        }
    }
}

} // namespace sorv::platform::gpu::translator
