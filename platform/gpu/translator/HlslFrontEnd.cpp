/*
 * Compiles HLSL text to SPIR-V words with glslang: parse, link, map the I/O, walk the linked tree
 * twice, then generate code. The walks come after mapIO, since the varyings are read by their
 * locations, and before GlslangToSpv, whose optimiser may drop what they must count. Each failing
 * step returns at once with module.words empty and its log in module.text, so empty words are the
 * sign of failure. FolderIncluder serves the includes met while parsing and must outlive the parse
 * call.
 */
#include "platform/gpu/translator/HlslFrontEnd.hpp"

#include "platform/gpu/translator/GlslangHeaders.hpp"
#include "platform/gpu/translator/IncludeLookup.hpp"
#include "platform/gpu/translator/VaryingPacking.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace sorv::platform::gpu::translator {

namespace {

namespace fs = std::filesystem;

// D3DCOMPILE_* bits the translation honours; the others change nothing.
constexpr std::uint32_t PackMatrixRowMajor = 1u << 3;
constexpr std::uint32_t PackMatrixColumnMajor = 1u << 4;
constexpr std::uint32_t BackwardsCompatibility = 1u << 12;
constexpr std::uint32_t WarningsAreErrors = 1u << 18;

// An include at depth 32 is still read and one at 33 is refused, so a file that includes itself
// ends in an error instead of endless nesting.
constexpr std::size_t MaxIncludeDepth = 32;

// #include "..." from the folder of the file that says it, then as
// #include <...>: from the folder of the file compiled, then the working
// directory (IncludeLookup.hpp says how a name is matched).
class FolderIncluder : public glslang::TShader::Includer
{
public:
    // A path without a folder, such as "a.hlsl", has an empty parent_path; FindInclude reads that
    // as ".", so both entries then mean the working directory.
    explicit FolderIncluder(const std::string& sourcePath)
        : m_includePaths{fs::path(sourcePath).parent_path(), fs::path(".")}
    {
    }

    IncludeResult* includeLocal(const char* headerName, const char* includerName, size_t depth) override
    {
        // includerName is request.path for the main source and the resolved path that include()
        // put in its result for an included file, so nested includes start from the folder of the
        // file that holds them.
        const fs::path folders[] = {fs::path(includerName).parent_path()};
        return include(headerName, folders, depth);
    }

    IncludeResult* includeSystem(const char* headerName, const char*, size_t depth) override
    {
        return include(headerName, m_includePaths, depth);
    }

    void releaseInclude(IncludeResult* result) override
    {
        // include() can return null, as it does past the depth limit, and such a result has
        // nothing to free.
        if (result != nullptr)
        {
            // The text is owned through userData, not by IncludeResult, so both are deleted, and
            // the text goes only when glslang is done with the result.
            delete static_cast<std::string*>(result->userData);
            delete result;
        }
    }

private:
    static IncludeResult* include(const char* headerName, std::span<const fs::path> folders, size_t depth)
    {
        if (depth > MaxIncludeDepth)
        {
            return nullptr;
        }
        const std::optional<fs::path> path = FindInclude(headerName, folders);
        std::ifstream file;
        if (path)
        {
            file.open(*path, std::ios::binary);
        }
        if (!file)
        {
            return nullptr;
        }
        // IncludeResult keeps just a pointer and a length, so the text must live on the heap until
        // releaseInclude. The string itself travels as userData for that purpose.
        auto* text = new std::string(std::istreambuf_iterator<char>(file), {});
        return new IncludeResult(path->string(), text->data(), text->size(), text);
    }

    std::vector<fs::path> m_includePaths;
};

// The uniform blocks of the program whose members have offsets of the
// source's (packoffset): glslang computes all others itself.
class ExplicitOffsetFinder : public glslang::TIntermTraverser
{
public:
    void visitSymbol(glslang::TIntermSymbol* symbol) override
    {
        const glslang::TType& type = symbol->getType();
        if (type.getBasicType() != glslang::EbtBlock || type.getQualifier().storage != glslang::EvqUniform)
        {
            return;
        }
        // One member with an offset is enough to list the block. A block is visited at each use of
        // its symbol, and the set keeps its name once.
        for (const glslang::TTypeLoc& member : *type.getStruct())
        {
            if (member.type->getQualifier().hasOffset())
            {
                blocks.insert(std::string(type.getTypeName().c_str()));
                return;
            }
        }
    }

    std::set<std::string> blocks;
};

// The varyings between the stages (vertex outputs, pixel inputs) as the
// source declares them, those the optimiser will drop too: the places
// they are packed at count them all.
class VaryingFinder : public glslang::TIntermTraverser
{
public:
    explicit VaryingFinder(glslang::TStorageQualifier storage) : m_storage(storage) {}

    void visitSymbol(glslang::TIntermSymbol* symbol) override
    {
        const glslang::TType& type = symbol->getType();
        const glslang::TQualifier& qualifier = type.getQualifier();
        // Built-ins such as the position are no varyings to pack. The symbol's id goes into m_seen
        // last, so that only real varyings are recorded, and each of them once however often the
        // tree names it.
        if (qualifier.storage != m_storage || qualifier.builtIn != glslang::EbvNone || !qualifier.hasLocation() ||
            !m_seen.insert(symbol->getId()).second)
        {
            return;
        }
        DeclaredVarying varying;
        // Each matrix column takes a register of its own. In glslang's terms a matrix of 4 columns
        // and 3 rows is 4 registers of 3 components, and an array of two such matrices takes 8
        // registers.
        varying.components = std::clamp(type.isMatrix() ? type.getMatrixRows() : type.getVectorSize(), 1, 4);
        const int rows = type.isMatrix() ? type.getMatrixCols() : 1;
        varying.registers =
            static_cast<std::uint32_t>(rows * std::max(type.isArray() ? type.getOuterArraySize() : 1, 1));
        // Everything but the three float types counts as integer here, bool too. Such values
        // cannot be interpolated, so they get the flat bit even if the source does not ask for it.
        const bool integer = type.getBasicType() != glslang::EbtFloat && type.getBasicType() != glslang::EbtFloat16 &&
                             type.getBasicType() != glslang::EbtDouble;
        // Bit 1 is flat, 2 no perspective, 4 centroid and 8 sample; a float that is both nopersp
        // and centroid gives 6.
        varying.interpolation = (integer || qualifier.flat ? 1u : 0u) | (qualifier.nopersp ? 2u : 0u) |
                                (qualifier.centroid ? 4u : 0u) | (qualifier.sample ? 8u : 0u);
        // emplace keeps the first varying found at a location and ignores a later one there.
        declared.emplace(qualifier.layoutLocation, varying);
    }

    // By the location glslang gave each, which follows the declarations.
    std::map<std::uint32_t, DeclaredVarying> declared;

private:
    glslang::TStorageQualifier m_storage;
    std::set<long long> m_seen;
};

std::map<std::uint32_t, VaryingPlace> PackedVaryings(glslang::TIntermediate& intermediate, ShaderStage stage)
{
    VaryingFinder finder(stage == ShaderStage::Vertex ? glslang::EvqVaryingOut : glslang::EvqVaryingIn);
    intermediate.getTreeRoot()->traverse(&finder);
    std::vector<DeclaredVarying> shapes;
    for (const auto& [location, shape] : finder.declared)
    {
        shapes.push_back(shape);
    }
    // Packing works on the shapes in order of location and knows nothing of the locations
    // themselves. With locations 0 and 2, places[1] belongs to location 2. The loop below walks
    // the same unchanged map, so place and location stay in step, given one place for each shape.
    const std::vector<VaryingPlace> places = PackLikeTheCompiler(shapes);
    std::map<std::uint32_t, VaryingPlace> packed;
    std::size_t n = 0;
    for (const auto& [location, shape] : finder.declared)
    {
        packed.emplace(location, places[n++]);
    }
    return packed;
}

std::string Preamble(std::uint32_t flags)
{
    // Row major is tested first and wins when both bits are set. With neither, the preamble is
    // empty and glslang's default order holds.
    if (flags & PackMatrixRowMajor)
    {
        return "#pragma pack_matrix(row_major)\n";
    }
    if (flags & PackMatrixColumnMajor)
    {
        return "#pragma pack_matrix(column_major)\n";
    }
    return {};
}

} // namespace

SpirvModule CompileHlslToSpirv(const TranslatorRequest& request, std::string_view source)
{
    static std::once_flag initialised;
    // glslang needs its process-wide set-up before the first shader, and call_once makes
    // concurrent first calls wait for it.
    std::call_once(initialised, [] { glslang::InitializeProcess(); });

    const EShLanguage language = request.stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char* strings[] = {source.data()};
    // The length is passed because a string_view need not end in a zero byte.
    const int lengths[] = {static_cast<int>(source.size())};
    const char* names[] = {request.path.c_str()};
    shader.setStringsWithLengthsAndNames(strings, lengths, names, 1);
    shader.setEntryPoint(request.entryPoint.c_str());
    shader.setSourceEntryPoint(request.entryPoint.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Keeps the HLSL semantics as decorations in the SPIR-V, where they would otherwise be lost.
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    shader.setHlslIoMapping(true);
    // Direct3D gives a pixel shader w in SV_Position.w, Vulkan's fragment coordinate 1/w; this
    // makes glslang invert it.
    shader.setDxPositionW(true);
    // Registers b, t and s count separately in HLSL but share one range of bindings in SPIR-V. The
    // shifts keep b3, t3 and s3 apart: 3, TextureBindingShift + 3 and SamplerBindingShift + 3.
    shader.setShiftBinding(glslang::EResUbo, 0);
    shader.setShiftBinding(glslang::EResTexture, TextureBindingShift);
    shader.setShiftBinding(glslang::EResSampler, SamplerBindingShift);
    // The shader keeps only the pointer, so this string must stay alive until parse has run.
    const std::string preamble = Preamble(request.flags);
    shader.setPreamble(preamble.c_str());

    auto messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgVulkanRules);
    if (request.flags & BackwardsCompatibility)
    {
        messages = static_cast<EShMessages>(messages | EShMsgHlslDX9Compatible);
    }
    SpirvModule module;
    FolderIncluder includer(request.path);
    if (!shader.parse(GetDefaultResources(), 100, false, messages, includer))
    {
        module.text = shader.getInfoLog();
        return module;
    }
    const std::string log = shader.getInfoLog();
    // A parse with warnings still succeeds, so the log is searched for glslang's prefix. Only the
    // parse log counts; warnings from linking do not fail the call.
    if ((request.flags & WarningsAreErrors) && log.find("WARNING:") != std::string::npos)
    {
        module.text = log;
        return module;
    }
    // The program refers to the shader without owning it. Being declared later, it is destroyed
    // first, as glslang requires.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO())
    {
        module.text = program.getInfoLog();
        return module;
    }
    // The tree belongs to the program, so whatever is needed from it is copied into the module
    // before returning.
    glslang::TIntermediate* intermediate = program.getIntermediate(language);
    ExplicitOffsetFinder finder;
    intermediate->getTreeRoot()->traverse(&finder);
    module.explicitlyPacked = std::move(finder.blocks);
    module.packedVaryings = PackedVaryings(*intermediate, request.stage);

    glslang::SpvOptions options;
    // HLSL needs SPIRV-Tools' legalisation before anything can read it.
    options.disableOptimizer = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*intermediate, module.words, &logger, &options);
    // The logger's messages are passed on only when no code came out; after a success they are
    // dropped.
    if (module.words.empty())
    {
        module.text = logger.getAllMessages();
    }
    return module;
}

} // namespace sorv::platform::gpu::translator
