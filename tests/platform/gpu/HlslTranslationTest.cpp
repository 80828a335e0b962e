// HLSL through the translator of this build: registers become the layer's
// slots and names, what the layer cannot bind is refused by name, input
// semantics and constant-buffer offsets come out as Direct3D has them,
// includes are found as Windows authors name them, and what compiles the
// recording device takes.
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/gpu/ShaderTranslator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sorv::platform::gpu {
namespace {

using ::testing::HasSubstr;

// The recording device is asked for this one level, so every shader the fixture hands over is
// judged by a level 11.0 device.
constexpr FeatureLevel DeviceLevels[] = {FeatureLevel::Level_11_0};

// Tests call compile() for an answer and, where the code should be accepted, pass it on to
// taken(), which reads the reflection and offers the same bytes to the recording device. Backend
// and device are new for each test; the translator is shared by them all.
class HlslTranslationTest : public ::testing::Test
{
protected:
    // The default flags contain bit 18 (0x40000), which turns warnings into failures, so a source
    // compiled with them must not warn. Bits 3 and 4, which choose the matrix packing, are unset.
    ShaderTranslator::Answer compile(ShaderStage stage, std::string_view source, std::uint32_t flags = 0x48800,
                                     std::string path = "shader.hlsl")
    {
        TranslatorRequest request;
        request.stage = stage;
        // Each source must name its function to match: VS for the vertex stage, PS for whatever
        // else is passed.
        request.entryPoint = stage == ShaderStage::Vertex ? "VS" : "PS";
        request.flags = flags;
        request.path = std::move(path);
        return translator.translate(request, AsBytes(source));
    }

    // The reflection of code that compiled and that the device takes.
    ShaderReflection taken(const ShaderTranslator::Answer& answer, ShaderStage stage)
    {
        // The checks here are EXPECT because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns one. After a failure the method therefore runs
        // on to its end.
        EXPECT_FALSE(answer.code.empty()) << answer.text;
        const std::optional<ShaderReflection> reflection = ParseShaderReflection(ShaderCodeOf(AsBytes(answer.code)));
        EXPECT_TRUE(reflection);
        // The created shader is a temporary and dropped at once; only whether an object came back
        // is kept.
        const bool made = stage == ShaderStage::Vertex ? bool(device->createVertexShader(AsBytes(answer.code)).object)
                                                       : bool(device->createPixelShader(AsBytes(answer.code)).object);
        EXPECT_TRUE(made);
        // A reflection that did not parse becomes an empty one, so the caller's size checks stop
        // the test instead of an empty optional being read.
        return reflection.value_or(ShaderReflection{});
    }

    static inline ShaderTranslator translator{DefaultShaderTranslatorPath()};
    RecordingBackend backend;
    // Must stay below backend: members are initialised in the order of declaration, and this one
    // calls it.
    std::shared_ptr<Device> device = backend.createDevice(nullptr, DriverType::Hardware, 0, DeviceLevels).object;
};

// The names in the reflection are built from stage and register, not from the HLSL names: Colors
// at b3 in a pixel shader is ps_b3, Transform at b0 in a vertex shader is vs_b0.
TEST_F(HlslTranslationTest, RegistersBecomeSlotsUnderNamesOfTheirStage)
{
    const ShaderReflection pixel = taken(compile(ShaderStage::Pixel, R"(
cbuffer Colors : register(b3) { float4 tint; };
Texture2D albedo : register(t2);
Texture2D mask : register(t5);
SamplerState pointSampler : register(s0);
SamplerState linearSampler : register(s1);
float4 PS(float4 p : SV_Position, float2 uv : TEXCOORD0) : SV_Target1
{
    return albedo.Sample(linearSampler, uv) * albedo.Sample(pointSampler, uv) * albedo.Load(int3(p.xy, 0)) *
           mask.Load(int3(p.xy, 0)) * tint;
}
)"),
                                         ShaderStage::Pixel);
    ASSERT_EQ(pixel.constantBuffers.size(), 1u);
    EXPECT_EQ(pixel.constantBuffers[0].name, "ps_b3");
    EXPECT_EQ(pixel.constantBuffers[0].slot, 3u);
    // Two HLSL textures give four entries: albedo is read through s1, through s0 and by Load, mask
    // by Load alone. The three entries of albedo share slot 2.
    ASSERT_EQ(pixel.textures.size(), 4u);
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> textures;
    for (const auto& texture : pixel.textures)
    {
        textures.emplace_back(texture.name, texture.textureSlot, texture.samplerSlot);
    }
    // Each read of a texture has a name of its own: through each sampler,
    // and without one (bound beside s0, whose state such reads ignore).
    EXPECT_THAT(textures, ::testing::UnorderedElementsAre(
                              std::tuple{"ps_t2_s1", 2u, 1u}, std::tuple{"ps_t2_s0", 2u, 0u},
                              std::tuple{"ps_t2_unsampled", 2u, 0u}, std::tuple{"ps_t5_unsampled", 5u, 0u}));
    // SV_Target1 is the one output written, yet the value is 2, so this is not a plain count of
    // the outputs in the source.
    EXPECT_EQ(pixel.colorOutputs, 2u);

    const ShaderReflection vertex = taken(compile(ShaderStage::Vertex, R"(
cbuffer Transform : register(b0) { float4x4 viewProjection; };
float4 VS(float4 position : POSITION, float4x4 world : MATRIX, float2 uv : TEXCOORD0) : SV_Position
{
    return mul(mul(position, world), viewProjection) + float4(uv, 0, 0);
}
)"),
                                          ShaderStage::Vertex);
    ASSERT_EQ(vertex.constantBuffers.size(), 1u);
    EXPECT_EQ(vertex.constantBuffers[0].name, "vs_b0");
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> inputs;
    for (const auto& input : vertex.inputs)
    {
        inputs.emplace_back(input.semantic, input.semanticIndex, input.location);
    }
    // The order counts here. A float4x4 input takes four locations and as many semantic indices:
    // position is at 0, MATRIX 0 to 3 at 1 to 4, and uv follows at 5.
    EXPECT_THAT(inputs, ::testing::ElementsAre(std::tuple{"POSITION", 0u, 0u}, std::tuple{"MATRIX", 0u, 1u},
                                               std::tuple{"MATRIX", 1u, 2u}, std::tuple{"MATRIX", 2u, 3u},
                                               std::tuple{"MATRIX", 3u, 4u}, std::tuple{"TEXCOORD", 0u, 5u}));
}

// A refusal is an answer without code whose text names the HLSL declaration and the reason. Each
// case gives a declaration and an expression that reads it, and the loop builds a pixel shader
// from the two.
TEST_F(HlslTranslationTest, WhatTheLayerCannotBindIsRefusedByName)
{
    struct Case
    {
        const char* name;
        const char* declaration;
        // Pasted after return in PS, so it has to be usable as a float4.
        const char* use;
        // Matched as a substring, so the wording around it may change.
        const char* text;
    };
    // Direct3D 11 has 14 constant-buffer and 16 sampler slots per stage, so b14 and s16 are one
    // past its last, whereas t16 would be valid there and is refused for the layer's sake. In the
    // last two cases a float3 starts off a 16-byte boundary, which GLSL's vec3 needs: in Nested
    // the structure starts at 16 and s.v follows its int at 20, in Wide v follows f at 4.
    const Case cases[] = {
        {"b14", "cbuffer Far : register(b14) { float4 far; };", "far", "Far: register b14"},
        {"t16", "Texture2D farTexture : register(t16);", "farTexture.Load(int3(0, 0, 0))", "farTexture: register t16"},
        {"s16", "Texture2D tex : register(t0); SamplerState farSampler : register(s16);",
         "tex.Sample(farSampler, float2(0, 0))", "farSampler: register s16"},
        {"space 1", "Texture2D spaced : register(t0, space1);", "spaced.Load(int3(0, 0, 0))",
         "spaced: register space 1"},
        {"UAV", "RWTexture2D<float4> written : register(u1);", "written[int2(0, 0)]", "written: a resource of a kind"},
        {"integers in a structure of a buffer GLSL cannot state",
         "struct S { int i; float3 v; }; cbuffer Nested : register(b0) { float f; S s; };", "float4(s.v, s.i * f)",
         "cbuffer Nested: the member s.v lies where GLSL cannot put it (Direct3D's packing), and it cannot be read "
         "from rows: a structure in it holds integers"},
        {"a double in a buffer GLSL cannot state", "cbuffer Wide : register(b0) { float f; float3 v; double d; };",
         "float4(v, f * d)",
         "cbuffer Wide: the member v lies where GLSL cannot put it (Direct3D's packing), and it "
         "cannot be read from rows: it holds floats of other than 32 bits"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string source =
            std::string(c.declaration) + "\nfloat4 PS(float4 p : SV_Position) : SV_Target { return " + c.use + "; }\n";
        const ShaderTranslator::Answer answer = compile(ShaderStage::Pixel, source);
        EXPECT_TRUE(answer.code.empty());
        // A refused source leaves broken unset, just as a syntax error does in the flags test.
        EXPECT_FALSE(answer.broken);
        EXPECT_THAT(answer.text, HasSubstr(c.text));
    }
}

// Where GLSL can state Direct3D's offsets the members keep their names. Otherwise the block
// becomes rows of 16 bytes, and each read is rewritten as a row and components: row = offset / 16,
// component = (offset % 16) / 4.
TEST_F(HlslTranslationTest, ConstantBufferMembersLieAtDirect3DsOffsets)
{
    // v at 4 and b at 36 cannot be said in GLSL: the floats become rows.
    const std::string tail = compile(ShaderStage::Pixel, R"(
cbuffer Values : register(b1) { float f; float3 v; float a[2]; float b; };
float4 PS(float4 p : SV_Position) : SV_Target { return float4(f, v.y, a[1], b); }
)")
                                 .code;
    // The answer is rebuilt from the code, the part taken() judges; the reflection it returns is
    // not needed here.
    taken({tail, {}, false}, ShaderStage::Pixel);
    EXPECT_THAT(tail, HasSubstr("uniform ps_b1"));
    // Traced: v starts at 4, so v.y is at 8, row 0, z. Array elements each start a row, which puts
    // a[1] at 32, row 2, x. b comes straight after it at 36, row 2, y.
    EXPECT_THAT(tail, HasSubstr("vec4(ps_b1_rows[0].x, ps_b1_rows[0].z, ps_b1_rows[2].x, ps_b1_rows[2].y)"));

    // packoffset says the offsets itself; in declaration order GLSL states
    // them, in another a float-only block becomes rows and others fail.
    const std::string placed = compile(ShaderStage::Pixel, R"(
cbuffer Placed : register(b0) { float second : packoffset(c0.y); float4 first : packoffset(c1); };
float4 PS(float4 p : SV_Position) : SV_Target { return first * second; }
)")
                                   .code;
    taken({placed, {}, false}, ShaderStage::Pixel);
    // c0.y is 0 * 16 + 4 = 4 and c1 is 1 * 16 = 16. The offsets rise and suit their types, so no
    // rows are needed.
    EXPECT_THAT(placed, HasSubstr("layout(offset = 4) float second"));
    EXPECT_THAT(placed, HasSubstr("layout(offset = 16) vec4 first"));
    const std::string reordered = compile(ShaderStage::Pixel, R"(
cbuffer Placed : register(b0) { float4 first : packoffset(c1); float second : packoffset(c0.y); };
float4 PS(float4 p : SV_Position) : SV_Target { return first * second; }
)")
                                      .code;
    taken({reordered, {}, false}, ShaderStage::Pixel);
    EXPECT_THAT(reordered, HasSubstr("uniform ps_b0"));
    // Declared in this order the offsets run backwards, 16 and then 4. first fills row 1 and is
    // read whole, while second stays at byte 4, the y of row 0.
    EXPECT_THAT(reordered, HasSubstr("ps_b0_rows[1] * ps_b0_rows[0].y"));
    // With integers too: they are read from the rows' bits.
    const std::string mixed = compile(ShaderStage::Pixel, R"(
cbuffer Placed : register(b0) { float4 first : packoffset(c1); int second : packoffset(c0.y); };
float4 PS(float4 p : SV_Position) : SV_Target { return first * second; }
)")
                                  .code;
    taken({mixed, {}, false}, ShaderStage::Pixel);
    // The rows are floats, so the bits must be reinterpreted. A numeric conversion would lose the
    // value: the bits of integer 1 read as a float of about 1.4e-45, which converts to 0.
    EXPECT_THAT(mixed, HasSubstr("floatBitsToInt(ps_b0_rows[0].y)"));
    const std::string unsignedVector = compile(ShaderStage::Pixel, R"(
cbuffer Mixed : register(b2) { float f; uint3 u; };
float4 PS(float4 p : SV_Position) : SV_Target { return float4(u, f); }
)")
                                           .code;
    taken({unsignedVector, {}, false}, ShaderStage::Pixel);
    // u lies at 4, 8 and 12, so a single swizzle of row 0 fetches it beside f in x.
    EXPECT_THAT(unsignedVector, HasSubstr("floatBitsToUint(ps_b2_rows[0].yzw)"));
}

TEST_F(HlslTranslationTest, FlagsSwitchMatrixPackingAndWarningsAndErrorsComeWithTheirLine)
{
    const char* matrix = R"(
cbuffer M : register(b0) { float4x4 m; };
float4 VS(float4 p : POSITION) : SV_Position { return mul(p, m); }
)";
    const std::string columnMajor = compile(ShaderStage::Vertex, matrix, 0).code;
    const std::string rowMajor = compile(ShaderStage::Vertex, matrix, 1u << 3).code;
    // Both must hold code before they are compared, since a single empty string would satisfy the
    // inequality too.
    ASSERT_FALSE(columnMajor.empty());
    ASSERT_FALSE(rowMajor.empty());
    EXPECT_NE(columnMajor, rowMajor);
    // Bit 4 asks for what flags of 0 already give, so the texts must be equal. This also relies on
    // the same input translating to the same text each time.
    EXPECT_EQ(compile(ShaderStage::Vertex, matrix, 1u << 4).code, columnMajor);

    const char* warned = R"(
[unknownattr] float4 PS(float4 p : SV_Position) : SV_Target { return p; }
)";
    // The flags are passed as 0 because the default ones would turn this warning into a failure.
    EXPECT_FALSE(compile(ShaderStage::Pixel, warned, 0).code.empty());
    const ShaderTranslator::Answer strict = compile(ShaderStage::Pixel, warned, 1u << 18);
    EXPECT_TRUE(strict.code.empty());
    EXPECT_THAT(strict.text, HasSubstr("WARNING:"));

    const ShaderTranslator::Answer syntax =
        compile(ShaderStage::Pixel, "float4 PS() : SV_Target\n{\n    float x = 1\n    return x;\n}\n");
    EXPECT_THAT(syntax.text, HasSubstr("ERROR: shader.hlsl:4: ';' : Expected"));
    EXPECT_FALSE(syntax.broken);
    // The vertex stage asks for VS, which this source lacks. Only the presence of a message is
    // checked, not its wording.
    const ShaderTranslator::Answer noEntry = compile(ShaderStage::Vertex, "float4 PS() : SV_Target { return 0; }");
    EXPECT_TRUE(noEntry.code.empty());
    EXPECT_FALSE(noEntry.text.empty());
}

TEST_F(HlslTranslationTest, IncludesFindTheirFilesAsWindowsAuthorsNameThem)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id left.
    const fs::path root = fs::temp_directory_path() / ("hlsl_includes_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "shaders" / "Lib");
    // The stream is a temporary, so the file is flushed and closed before write returns.
    const auto write = [](const fs::path& path, std::string_view text) { std::ofstream(path) << text; };
    // Both headers define value, which the shader returns, so code comes out only if the include
    // was really read.
    write(root / "shaders" / "Lib" / "Values.hlsli", "static const float4 value = float4(0.25, 0.5, 0.75, 1);\n");
    write(root / "shaders" / "Top.hlsli", "static const float4 value = float4(1, 0.5, 0.25, 1);\n");
    // Not beside it: the quoted name falls to the compiled file's folder.
    write(root / "shaders" / "Lib" / "Nested.hlsli", "#include \"Top.hlsli\"\n");
    struct Case
    {
        const char* line;
        bool found;
    };
    // Slashes, backslashes and a different letter case must all reach Lib/Values.hlsli, even on a
    // file system that tells cases apart. The last name fails because the file lies in Lib and
    // subfolders are not searched.
    const Case cases[] = {
        {"#include \"Lib/Values.hlsli\"", true}, {"#include \"Lib\\Values.hlsli\"", true},
        {"#include \"lib/VALUES.hlsli\"", true}, {"#include <Lib\\values.HLSLI>", true},
        {"#include \"Lib/Nested.hlsli\"", true}, {"#include \"Lib/Absent.hlsli\"", false},
        {"#include <Values.hlsli>", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::string source =
            std::string(c.line) + "\nfloat4 PS(float4 p : SV_Position) : SV_Target { return value; }\n";
        // main.hlsl is never written to disk: the source goes in as bytes, and the path only says
        // where includes start from.
        const ShaderTranslator::Answer answer =
            compile(ShaderStage::Pixel, source, 0x48800, (root / "shaders" / "main.hlsl").string());
        EXPECT_EQ(!answer.code.empty(), c.found) << answer.text;
    }
    // The loop uses EXPECT alone, so failed cases still reach this removal.
    fs::remove_all(root);
}

} // namespace
} // namespace sorv::platform::gpu
