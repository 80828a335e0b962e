// Shader files on OpenGL: HLSL source compiled by the shader translator when
// the file is loaded draws what the built-in shader it copies draws (the
// sprite's, the colour's, and a forward mesh's with instance rows and fog);
// the matrix packing flag changes the picture; constant buffer members read
// the values placed at D3D's packing offsets, integers too where GLSL
// cannot place them (the light accumulation buffer draws as its float-only
// twin); source that does not compile leaves the handle empty with the
// reason logged; compiled code is taken as it is, without compiling.
#include "support/SpriteShadersOnWindow.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/ShaderSource.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
namespace fs = std::filesystem;
using test::Pixel;
using test::Target;

// Compares pictures: the same geometry is drawn once with built-in shaders and once with HLSL
// copies of them, and the pixels must be equal. The base class draws sprites; drawMesh() here adds
// a mesh with per-instance data. The copies must use the semantics and registers of the built-ins,
// because the tests also pair a copy with a built-in of the other stage.
class ShaderFilesOnWindowTest : public test::SpriteShadersOnWindow
{
protected:
    // HLSL of built-in vertex shader 0.
    static constexpr const char* SpriteVertexShader = R"(
cbuffer vscbSprite : register(b0) { float4 g_transform[2]; };
struct Input { float2 position : POSITION; float2 tex : TEXCOORD0; float4 color : COLOR0; };
struct Output { float4 position : SV_Position; float2 tex : TEXCOORD0; float4 color : COLOR0; };
Output VS(Input input)
{
    Output output;
    output.position.xy = input.position.x * g_transform[0].xy + input.position.y * g_transform[1].xy + g_transform[0].zw;
    output.position.zw = g_transform[1].zw;
    output.tex = input.tex;
    output.color = input.color;
    return output;
}
)";
    // HLSL of built-in pixel shader 0.
    static constexpr const char* ColorPixelShader = R"(
float4 PS(float4 position : SV_Position, float2 tex : TEXCOORD0, float4 color : COLOR0) : SV_Target { return color; }
)";
    // HLSL of built-in vertex shader 6 (a forward mesh, unlit) and pixel
    // shader 20 (its colour with fog), the view projection of no packing
    // of its own: row major only by the compile flag.
    static constexpr const char* MeshVertexShader = R"(
cbuffer vscbMesh0 : register(b0) { float4x4 g_viewProjectionMatrix; float4 g_ambientColor; };
struct Input
{
    float3 position : POSITION; float3 normal : NORMAL; float2 tex : TEXCOORD0;
    float4x4 world : MATRIX; float4 color : COLOR0;
};
struct Output { float4 position : SV_Position; float3 world : TEXCOORD0; float4 color : COLOR0; float2 tex : TEXCOORD1; };
Output VS(Input input)
{
    Output output;
    const float4 world = mul(float4(input.position, 1), input.world);
    output.position = mul(world, g_viewProjectionMatrix);
    output.world = world.xyz;
    output.color = float4(pow(abs(input.color.rgb), 2.2), input.color.a);
    output.tex = input.tex;
    return output;
}
)";
    // Covers all fog types by the integer in the constant buffer: 0 is none, 1 linear, 2
    // exponential, 4 by height, and anything else, so 3 here, exponential of the square. A
    // visibility of 1 keeps the mesh's colour and 0 gives the fog's. In the height fog, h may be
    // close to 0; the quotient (1 - exp(-a * d * h)) / h then tends to a * d, which is used in its
    // place to avoid dividing by zero.
    static constexpr const char* FogPixelShader = R"(
cbuffer pscbMesh0 : register(b0) { float3 g_cameraPosition; int g_fogType; float4 g_fogParam; float4 g_fogColor; };
struct Input { float4 position : SV_Position; float3 world : TEXCOORD0; float4 color : COLOR0; float2 tex : TEXCOORD1; };
float Visibility(float d, float3 world)
{
    switch (g_fogType)
    {
    case 0:
        return 1.0;
    case 1:
        return clamp(g_fogParam.x - g_fogParam.y * d, 0.0, 1.0);
    case 2:
        return exp(-g_fogParam.x * d);
    case 4:
    {
        const float h = world.y - g_cameraPosition.y;
        const float column = abs(h) > 1e-6 ? (1.0 - exp(-g_fogParam.x * d * h)) / h : g_fogParam.x * d;
        return 1.0 - clamp(g_fogParam.y * exp(-g_fogParam.x * g_cameraPosition.y) * column, 0.0, 1.0);
    }
    default:
    {
        const float density = g_fogParam.x * d;
        return exp(-density * density);
    }
    }
}
float4 PS(Input input) : SV_Target
{
    const float visibility = Visibility(distance(g_cameraPosition, input.world), input.world);
    return float4(g_fogColor.rgb + visibility * (input.color.rgb - g_fogColor.rgb), input.color.a);
}
)";

    // The source in a file of the name, compiled with the flags into a
    // container beside it; the container's path.
    static String compiled(const char* name, const char* source, bool pixel, uint32 flags)
    {
        // Loading a source file through a handle offers no choice of flags. This goes round that:
        // it compiles with the flags wanted and stores the container, which is later loaded as it
        // is.
        const fs::path path = fs::current_path() / name;
        test::WriteFileBytes(path, source);
        ByteArray code;
        EXPECT_TRUE(
            SorvantEngine::GetShader()->compileShader(test::PathText(path), code, pixel, pixel ? u"PS" : u"VS", flags));
        // The suffix is added to the whole name, giving vs_mesh_rows.hlsl.shader, so the source
        // and its container do not overwrite each other. Callers must use a different name for
        // each set of flags.
        const fs::path container = fs::current_path() / (std::string(name) + ".shader");
        test::WriteFileBytes(container, std::string_view(reinterpret_cast<const char*>(code.data()),
                                                         static_cast<std::size_t>(code.size())));
        return test::PathText(container);
    }

    // Matches the vertex shader's block byte for byte: 64 for the matrix, 16 for the ambient
    // colour and 192 for the lights, 272 in all. D3D11 wants constant buffer sizes that are
    // multiples of 16, which this is.
    struct MeshConstants
    {
        // Rows: x and y halved, z a quarter, then moved by (1/8, -1/4, 1/2).
        float viewProjection[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, 0.125f, -0.25f, 0.5f, 1};
        float ambient[4] = {1, 1, 1, 1};
        // The lights, which the unlit shader does not read.
        float lights[48] = {};
    };
    // 48 bytes in three rows of 16. The fog type sits at byte 12, in the row of the camera
    // position, where HLSL packs an int that follows a float3.
    struct FogConstants
    {
        float cameraPosition[3] = {0.25f, 0.5f, -2};
        int32 fogType = 0;
        // For linear fog the visibility is 0.375 - 0.25 * d, which reaches 0 at a distance of 1.5.
        // The camera is at z = -2 and the quads at z = 1 and 1.5, so they are at least 3 away and
        // come out in the plain fog colour.
        float fogParam[4] = {0.375f, 0.25f, 0, 0};
        float fogColor[4] = {0.5f, 0.25f, 0.75f, 1};
    };

    // A quad of two triangles drawn as two instances, each moved and scaled
    // by its matrix rows and coloured by its row of colour, into a 16 x 16
    // target, the fog of the type.
    std::vector<Pixel> drawMesh(const VertexShader& vertexShader, const PixelShader& pixelShader, int32 fogType)
    {
        // Slot 0 steps per vertex and slot 1 per instance. The offsets must follow MeshVertex (12
        // + 12 + 8 bytes) and Instance (four rows of 16 bytes, then the colour at 64) below. The
        // four MATRIX elements are the rows of the shader's float4x4 input, told apart by their
        // semantic index.
        const Array<InputElementDesc> elements = {
            {"POSITION", 0, gpu::Format::R32G32B32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
            {"NORMAL", 0, gpu::Format::R32G32B32_Float, 0, 12, gpu::InputClassification::PerVertex, 0},
            {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 24, gpu::InputClassification::PerVertex, 0},
            {"MATRIX", 0, gpu::Format::R32G32B32A32_Float, 1, 0, gpu::InputClassification::PerInstance, 1},
            {"MATRIX", 1, gpu::Format::R32G32B32A32_Float, 1, 16, gpu::InputClassification::PerInstance, 1},
            {"MATRIX", 2, gpu::Format::R32G32B32A32_Float, 1, 32, gpu::InputClassification::PerInstance, 1},
            {"MATRIX", 3, gpu::Format::R32G32B32A32_Float, 1, 48, gpu::InputClassification::PerInstance, 1},
            {"COLOR", 0, gpu::Format::R8G8B8A8_Unorm, 1, 64, gpu::InputClassification::PerInstance, 1},
        };
        // The layout is made against the vertex shader it will be used with, so it is made anew
        // for each draw.
        const InputLayout layout(elements, vertexShader);
        EXPECT_FALSE(layout.isEmpty());
        SorvantEngine::GetInputLayout()->set(layout);

        const MeshConstants meshConstants;
        FogConstants fogConstants;
        // The fog type is the only value that changes between draws; the rest are the defaults of
        // the struct.
        fogConstants.fogType = fogType;
        ConstantBufferBase vertexBuffer;
        ConstantBufferBase pixelBuffer;
        // The size comes first: update() fills a buffer that setSize() has made.
        EXPECT_TRUE(vertexBuffer.setSize(sizeof(meshConstants)));
        EXPECT_TRUE(vertexBuffer.update(&meshConstants, sizeof(meshConstants)));
        EXPECT_TRUE(pixelBuffer.setSize(sizeof(fogConstants)));
        EXPECT_TRUE(pixelBuffer.update(&fogConstants, sizeof(fogConstants)));
        // Flag 0 is the vertex stage and 1 the pixel stage. Both shaders read register b0, and as
        // each stage has its own slots, the two buffers do not collide.
        shaders().setConstantBuffer(0, 0, vertexBuffer);
        shaders().setConstantBuffer(1, 0, pixelBuffer);
        shaders().setVS(vertexShader.id());
        shaders().setPS(pixelShader.id());
        context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);

        struct MeshVertex
        {
            float position[3];
            float normal[3];
            float tex[2];
        };
        // The two triangles share the diagonal from the lower left to the upper right and wind the
        // same way, clockwise with y up, so face culling treats both alike.
        const std::vector<MeshVertex> vertices = {
            {{-1, 1, 0}, {0, 0, -1}, {0, 0}},  {{1, 1, 0}, {0, 0, -1}, {1, 0}}, {{-1, -1, 0}, {0, 0, -1}, {0, 1}},
            {{-1, -1, 0}, {0, 0, -1}, {0, 1}}, {{1, 1, 0}, {0, 0, -1}, {1, 0}}, {{1, -1, 0}, {0, 0, -1}, {1, 1}},
        };
        // The first instance covers x from -1.25 to 0.25 and y from 0.25 to 1.25 in the world. The
        // view projection maps that to -0.5 to 0.25 and -0.125 to 0.375, which is columns 4 to 9
        // and rows 5 to 8 of the target. The second lands in columns 10 to 13 and rows 9 to 14, so
        // the two meet at a corner without overlapping.
        struct Instance
        {
            float world[16];
            // Four bytes read as R8G8B8A8_Unorm, so 255 arrives in the shader as 1.0. With the 64
            // bytes of the matrix an instance takes 68 bytes.
            uint8 color[4];
        };
        // World rows: a scale, then a move (row vectors times the matrix).
        const std::vector<Instance> instances = {
            {{0.75f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, -0.5f, 0.75f, 1, 1}, {255, 128, 0, 255}},
            {{0.5f, 0, 0, 0, 0, 0.75f, 0, 0, 0, 0, 1, 0, 0.75f, -0.5f, 1.5f, 1}, {64, 200, 255, 255}},
        };
        // Makes a vertex buffer that is filled at creation. The byte count goes through uint32,
        // which is ample for the few hundred bytes here.
        const auto bufferOf = [this](const void* data, std::size_t bytes)
        {
            gpu::BufferDesc desc;
            desc.byteWidth = static_cast<uint32>(bytes);
            desc.bindFlags = gpu::BindFlag::VertexBuffer;
            const gpu::SubresourceData initial{data, desc.byteWidth, 0};
            return device->createBuffer(desc, &initial).object;
        };
        // Strides of 32 and 68 bytes, in the order of the slots; the buffers below must be given
        // in the same order.
        const std::array strides{uint32(sizeof(MeshVertex)), uint32(sizeof(Instance))};
        const std::array offsets{uint32(0), uint32(0)};
        context->iaSetVertexBuffers(0,
                                    std::array{bufferOf(vertices.data(), vertices.size() * sizeof(MeshVertex)),
                                               bufferOf(instances.data(), instances.size() * sizeof(Instance))},
                                    strides, offsets);

        // A new target for each call, cleared to zeros, so a pixel no triangle covers reads as {0,
        // 0, 0, 0} and nothing is left over from an earlier draw.
        const Target target = makeTarget(16, 16, gpu::Format::R8G8B8A8_Unorm);
        context->clearRenderTargetView(*target.view, {0, 0, 0, 0});
        context->omSetRenderTargets(std::array{target.view}, nullptr);
        const gpu::Viewport viewport{0, 0, 16, 16, 0, 1};
        context->rsSetViewports(std::span(&viewport, 1));
        // Six vertices for each of two instances.
        context->drawInstanced(6, 2, 0, 0);
        return pixelsOf(target);
    }
};

TEST_F(ShaderFilesOnWindowTest, SourceFilesDrawThePixelsOfTheBuiltInShadersTheyCopy)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.hlsl", SpriteVertexShader);
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShaderSource);
    // One made at once, one at its first bind.
    const VertexShader vertexShader(u"vs_sprite.hlsl", true);
    // With false the object is not made until drawSprite() binds the shader, so this test covers
    // both ways.
    const PixelShader pixelShader(u"ps_texture.hlsl", false);
    ASSERT_FALSE(vertexShader.isEmpty());
    ASSERT_FALSE(pixelShader.isEmpty());

    // The reference picture. The pairs below replace first both stages and then one at a time, so
    // a mismatch shows which stage it comes from, and also that source and built-in shaders agree
    // on what passes between the stages.
    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(vertexShader, pixelShader), builtIn);
    // Each with a built-in of the other stage.
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), pixelShader), builtIn);
    EXPECT_EQ(drawSprite(vertexShader, shaders().getBuiltinPS(2)), builtIn);
    // Something was drawn: the quad's middle is neither empty nor one colour.
    EXPECT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    // Pixels are indexed as row * 16 + column: (4, 4) and (11, 11) lie on either side of the
    // middle, and a texture that was not sampled would give them the same colour.
    EXPECT_NE(builtIn[4 * 16 + 4], builtIn[11 * 16 + 11]);
    // Drops the lines this test has caused before the fixture looks at the log at its end.
    engine->test.log.clear();
}

TEST_F(ShaderFilesOnWindowTest, AColourPixelShaderSourceDrawsThePixelsOfBuiltInPixelShaderZero)
{
    test::WriteFileBytes(fs::current_path() / "ps_color.hlsl", ColorPixelShader);
    const PixelShader pixelShader(u"ps_color.hlsl", false);
    ASSERT_FALSE(pixelShader.isEmpty());
    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(0));
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), pixelShader), builtIn);
    // The vertices' colours, not the texture's: the corners differ.
    EXPECT_NE(builtIn[3 * 16 + 3], builtIn[12 * 16 + 12]);
    // The texture shader must give another picture, or the equality above would say nothing about
    // which pixel shader was used.
    EXPECT_NE(builtIn, drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2)));
}

TEST_F(ShaderFilesOnWindowTest, MeshSourcesDrawThePixelsOfTheBuiltInsInstanceRowsAndFogAndThePackingFlagChangesThem)
{
    constexpr uint32 PackMatrixRowMajor = 1u << 3;
    // The two vertex shaders share one source and differ only in this flag. The constants hold the
    // matrix row by row. Read as columns, its last row (0.125, -0.25, 0.5, 1) no longer moves the
    // mesh but goes into w, so the picture is distorted.
    const VertexShader rowMajor(
        compiled("vs_mesh_rows.hlsl", MeshVertexShader, false, DefaultShaderCompileFlags | PackMatrixRowMajor), true);
    const VertexShader columnMajor(compiled("vs_mesh_columns.hlsl", MeshVertexShader, false, DefaultShaderCompileFlags),
                                   true);
    test::WriteFileBytes(fs::current_path() / "ps_fog.hlsl", FogPixelShader);
    const PixelShader fog(u"ps_fog.hlsl", false);
    ASSERT_FALSE(rowMajor.isEmpty());
    ASSERT_FALSE(columnMajor.isEmpty());
    ASSERT_FALSE(fog.isEmpty());

    std::vector<Pixel> noFog;
    // Type 0 has to come first, because the later rounds compare with the picture it stores. Type
    // 3 is the one that takes the default branch of the fog shader.
    for (const int32 fogType : {0, 1, 2, 3, 4})
    {
        SCOPED_TRACE(fogType);
        // Drawn again for each type as the reference. As above, the copies are tried together and
        // one at a time.
        const std::vector<Pixel> builtIn = drawMesh(shaders().getBuiltinVS(6), shaders().getBuiltinPS(20), fogType);
        EXPECT_EQ(drawMesh(rowMajor, fog, fogType), builtIn);
        EXPECT_EQ(drawMesh(rowMajor, shaders().getBuiltinPS(20), fogType), builtIn);
        EXPECT_EQ(drawMesh(shaders().getBuiltinVS(6), fog, fogType), builtIn);
        // If the flag were ignored, both vertex shaders would be the same and this would fail.
        EXPECT_NE(drawMesh(columnMajor, fog, fogType), builtIn);
        if (fogType == 0)
        {
            noFog = builtIn;
        }
        else
        {
            // Each fog changes the colours.
            EXPECT_NE(builtIn, noFog);
        }
    }
    // Both instances are drawn, each of its colour, and the space between
    // them is empty.
    const Pixel empty{0, 0, 0, 0};
    // Row 7, column 7 lies in the first instance and row 12, column 12 in the second. Row 15,
    // column 0 lies outside both.
    EXPECT_NE(noFog[7 * 16 + 7], empty);
    EXPECT_NE(noFog[12 * 16 + 12], empty);
    EXPECT_NE(noFog[7 * 16 + 7], noFog[12 * 16 + 12]);
    EXPECT_EQ(noFog[15 * 16 + 0], empty);
}

TEST_F(ShaderFilesOnWindowTest, ConstantBufferMembersReadTheValuesPlacedAtD3DPackingOffsets)
{
    // One layout to try: the members go into a cbuffer declaration, the colour into the return
    // statement, and the test puts its values at the offsets.
    struct Case
    {
        const char* name;
        const char* members;
        // Four floats the shader returns as its colour.
        const char* colour;
        // Byte offsets of the four values, in the order of the colour's channels and not of the
        // declaration.
        std::array<uint32, 4> offsets;
        // The value of this one is the integer 2, which the shader scales.
        int integerValue = -1;
    };
    // HLSL packs into rows of 16 bytes. A vector may share a row but not cross into the next:
    // after float2 p, a float3 at 8 would end at 20, so q starts at 16. Array elements each start
    // a row, but the last is not padded, so after float a[3] at 0, 16 and 32 the next float sits
    // at 36. Register c1.y is 16 + 4 = 20. The factor on an integer turns 2 into the value of its
    // channel: 2 * 0.2 is 0.4 in the second, 2 * 0.1 is 0.2 in the first.
    const Case cases[] = {
        {"a vector after a float shares its row", "float f; float3 v;", "float4(f, v)", {0, 4, 8, 12}},
        {"array elements start rows, the last unpadded",
         "float a[3]; float b;",
         "float4(a[0], a[1], a[2], b)",
         {0, 16, 32, 36}},
        {"a tail after an array and a vector",
         "float f; float3 v; float a[2]; float b;",
         "float4(v.y, a[0], a[1], b)",
         {8, 16, 32, 36}},
        {"a vector that would straddle a row starts the next",
         "float2 p; float3 q; float s;",
         "float4(p.y, q.x, q.z, s)",
         {4, 16, 24, 28}},
        {"an integer member", "float3 v; int i; float4 w;", "float4(v.x, i * 0.2, w.y, w.w)", {0, 12, 20, 28}, 1},
        {"an integer before a vector GLSL cannot place", "int i; float3 v;", "float4(i * 0.1, v)", {0, 4, 8, 12}, 0},
        {"an integer array before such a vector", "int a[2]; float3 v;", "float4(a[1] * 0.1, v)", {16, 20, 24, 28}, 0},
        {"a bool before such a vector", "bool b; float3 v;", "float4(b ? 0.2 : 0.9, v)", {0, 4, 8, 12}, 0},
        {"packoffset places members",
         "float x : packoffset(c1.y); float4 y : packoffset(c0);",
         "float4(x, y.yzw)",
         {20, 4, 8, 12}},
    };
    // Four different values, so a member read from a neighbour's place changes a channel.
    const float values[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = std::string("cbuffer table : register(b0) { ") + c.members +
                                   " };\nfloat4 PS(float4 position : SV_Position) : SV_Target { return " + c.colour +
                                   "; }\n";
        test::WriteFileBytes(fs::current_path() / "ps_table.hlsl", source);
        const PixelShader pixelShader(u"ps_table.hlsl", false);
        ASSERT_FALSE(pixelShader.isEmpty());
        // 64 bytes cover the largest offset, 36, with room to spare. They are zero, so a read from
        // an unfilled place gives 0, which is none of the expected channels.
        std::vector<uint8> constants(64, 0);
        for (std::size_t i = 0; i < 4; ++i)
        {
            const int32 two = 2;
            // The integer is copied as its own bits. Stored as the float 2.0 it would be read back
            // as a very large integer.
            std::memcpy(constants.data() + c.offsets[i],
                        static_cast<int>(i) == c.integerValue ? static_cast<const void*>(&two) : &values[i], 4);
        }
        const std::vector<Pixel> pixels = drawSprite(shaders().getBuiltinVS(0), pixelShader, constants);
        // Times 255, the values 0.2, 0.4, 0.6 and 0.8 are 51, 102, 153 and 204. The pixel is in
        // the middle of the sprite.
        EXPECT_EQ(pixels[8 * 16 + 8], (Pixel{51, 102, 153, 204}));
    }
}

TEST_F(ShaderFilesOnWindowTest, TheLightAccumulationBufferDrawsAsTheSameShaderWithFloatMembersOnly)
{
    // The unsigned members as the buffer has them, or as floats read
    // with asuint.
    const std::string shader = R"(
struct Light { float4 position; float4 diffuseColor; float4 attenuation; };
cbuffer pscbLightAccumulation : register(b0)
{
    Light g_lights[128];
    float4 g_ambientColor;
    float3 g_cameraPosition;
    COUNT g_numberOfDirectionalLights;
    COUNT g_numberOfLights;
    float3 _unused;
    float4 g_fogParam;
    COUNT g_hasShadowLight;
    float3 g_shadowLightNormal;
    float4x4 g_lightViewProjectionMatrix;
    float2 g_shadowTextureUVDelta;
};
float4 PS(float4 position : SV_Position) : SV_Target
{
    float3 light = g_ambientColor.rgb;
    for (uint n = 0; n < AS_UINT(g_numberOfLights); ++n)
    {
        light += g_lights[n].diffuseColor.rgb * (n < AS_UINT(g_numberOfDirectionalLights) ? 1.0 : g_lights[n].attenuation.x);
    }
    if (AS_UINT(g_hasShadowLight) != 0)
    {
        light *= dot(g_shadowLightNormal, g_cameraPosition);
    }
    const float4 projected = mul(float4(1, 0.5, 0.25, 1), g_lightViewProjectionMatrix);
    return float4(light, projected.x * g_shadowTextureUVDelta.x + g_fogParam.y);
}
)";
    // The macros turn one source into two shaders. In the second the counts are declared as float
    // and asuint() takes their bits unchanged, so the same constants serve both. That one has no
    // integer members to place and is the measure for the first.
    test::WriteFileBytes(fs::current_path() / "ps_light.hlsl", "#define COUNT uint\n#define AS_UINT(x) (x)\n" + shader);
    test::WriteFileBytes(fs::current_path() / "ps_light_floats.hlsl",
                         "#define COUNT float\n#define AS_UINT(x) asuint(x)\n" + shader);
    const PixelShader pixelShader(u"ps_light.hlsl", false);
    const PixelShader floatsOnly(u"ps_light_floats.hlsl", false);
    ASSERT_FALSE(pixelShader.isEmpty());
    ASSERT_FALSE(floatsOnly.isEmpty());

    // Starts as all zeros, so only the members set below add to the result.
    ShaderConstants::LightAccumulation block{};
    const auto set = [](ShaderConstants::Float4& to, std::array<float, 4> value)
    { std::memcpy(to, value.data(), sizeof(to)); };
    set(block.ambientColor, {0.1f, 0.1f, 0.1f, 1});
    // The first is directional (its attenuation unused); the fourth is
    // past the count.
    block.lights[0] = {{}, {0.2f, 0, 0, 1}, {0, 0, 0, 0}};
    // Lights past the directional count are scaled by attenuation.x: this one adds 0.4 * 0.5 = 0.2
    // to green and the next 0.6 * 0.5 = 0.3 to blue.
    block.lights[1] = {{}, {0, 0.4f, 0, 1}, {0.5f, 0, 0, 0}};
    block.lights[2] = {{}, {0, 0, 0.6f, 1}, {0.5f, 0, 0, 0}};
    // Bright on purpose: if the count were read wrongly and this light included, it would add 1 to
    // all three channels.
    block.lights[3] = {{}, {1, 1, 1, 1}, {1, 0, 0, 0}};
    block.numberOfDirectionalLights = 1;
    block.numberOfLights = 3;
    block.hasShadowLight = 1;
    block.shadowLightNormal[2] = 1;
    // The dot product with the normal (0, 0, 1) is 0.5, the factor for the light when the shadow
    // flag is set.
    block.cameraPosition[2] = 0.5f;
    set(block.fogParam, {0, 0.4f, 0, 0});
    // Column 0 of the matrix, as column-major packing stores it first.
    block.lightViewProjectionMatrix[0][0] = 0.2f;
    // With the point (1, 0.5, 0.25, 1) the projected x is 0.2 + 0.5 * 0.4 = 0.4. The delta of 0.5
    // below halves it to 0.2, and fogParam.y adds 0.4, which gives an alpha of 0.6.
    block.lightViewProjectionMatrix[0][1] = 0.4f;
    block.shadowTextureUVDelta[0] = 0.5f;
    std::vector<uint8> constants(sizeof(block));
    std::memcpy(constants.data(), &block, sizeof(block));

    const std::vector<Pixel> pixels = drawSprite(shaders().getBuiltinVS(0), pixelShader, constants);
    // (0.1 + 0.2, 0.1 + 0.2, 0.1 + 0.3) halved by the shadow light; 0.2 + 0.4.
    EXPECT_EQ(pixels[8 * 16 + 8], (Pixel{38, 38, 51, 153}));
    // The whole picture and not just one pixel has to agree with the twin's.
    EXPECT_EQ(pixels, drawSprite(shaders().getBuiltinVS(0), floatsOnly, constants));
}

TEST_F(ShaderFilesOnWindowTest, SourceThatDoesNotCompileLeavesTheHandleEmptyWithTheCompilersWords)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* words;
    };
    const Case cases[] = {
        {"syntax", "float4 VS() : SV_Position\n{\n    float x = 1\n    return x;\n}\n",
         "ERROR: broken.hlsl:4: ';' : Expected"},
        {"no entry point", "float4 main() : SV_Position { return 0; }\n", "Entry point not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine->test.log.clear();
        test::WriteFileBytes(fs::current_path() / "broken.hlsl", c.source);
        // Source is compiled when the file is loaded, so the handle is empty at once, even though
        // no device object was asked for.
        EXPECT_TRUE(VertexShader(u"broken.hlsl", false).isEmpty());
        std::vector<test::LoggedLine> lines = engine->log().lines();
        // The translator's load line is at Info and comes only with the compile that starts it.
        // Without Info lines the count below holds for both cases.
        std::erase_if(lines, [](const test::LoggedLine& line) { return line.level == LogLevel::Info; });
        // An assertion that ends the test, since the lines are indexed below.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].level, LogLevel::Debug);
        EXPECT_TRUE(lines[0].text.startsWith(u"CompileShader() : ")) << ToUTF8(lines[0].text);
        EXPECT_TRUE(lines[0].text.includes(FromUTF8(c.words))) << ToUTF8(lines[0].text);
        // The message is logged without blanks or line breaks at its ends.
        EXPECT_EQ(lines[0].text, lines[0].text.trimmed());
        // The first error at Fail, naming the file, then the Part's line.
        EXPECT_EQ(lines[1].level, LogLevel::Fail);
        EXPECT_TRUE(lines[1].text.startsWith(u"CompileShader() : ")) << ToUTF8(lines[1].text);
        EXPECT_TRUE(lines[1].text.includes(FromUTF8(c.words))) << ToUTF8(lines[1].text);
        EXPECT_TRUE(lines[1].text.includes(u"broken.hlsl")) << ToUTF8(lines[1].text);
        EXPECT_EQ(lines[2].level, LogLevel::Fail);
        EXPECT_EQ(lines[2].text, u"CompileShader() シェーダファイル \"broken.hlsl\" のコンパイルに失敗しました。");
    }
    // What was expected, not what the fixture's end looks for.
    engine->test.log.clear();
}

TEST_F(ShaderFilesOnWindowTest, CompiledCodeIsTakenWithoutCompilingAndAShortFileSaysSo)
{
    engine->test.log.clear();
    // A container of code that would not compile: compiling it would fail.
    test::WriteFileBytes(fs::current_path() / "compiled.shader",
                         gpu::PackShaderContainer("//! stage vertex\n#version 450 core\nnot GLSL\n"));
    // Three bytes are too few to tell the kind of file, so it is refused before any compile.
    test::WriteFileBytes(fs::current_path() / "short.shader", "//!");
    EXPECT_FALSE(VertexShader(u"compiled.shader", false).isEmpty());
    EXPECT_TRUE(VertexShader(u"short.shader", false).isEmpty());
    // One line for both files: the container loaded silently, without even the translator
    // starting, and the short file gave its reason.
    ASSERT_EQ(engine->log().lines().size(), 1u);
    EXPECT_EQ(engine->log().lines()[0].level, LogLevel::Fail);
    EXPECT_EQ(engine->log().lines()[0].text,
              u"Shader file \"short.shader\": the file holds 3 bytes, fewer than the 4 that say what it is");
    engine->test.log.clear();
}

} // namespace
} // namespace sorv
