// SM4 bytecode files on the recording back end with the translator of this
// build: they load as the file holds them and never reach the HLSL
// compiler; the device makes their objects and layouts; bytecode that does
// not translate (no translator, or one that aborts the library) fails with
// the creation lines and leaves no translator behind; a file that makes no
// shader is named at Fail with why, before those lines.
#include "RecordingGraphics.hpp"

#include "engine/graphics/CD3D11Shader.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "platform/gpu/ShaderCode.hpp"
#include "tests/support/DxbcFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using gpu::Format;
using gpu::InputClassification;

// The elements are packed without gaps: two floats at 0, two at 8 and four bytes at 16, so a
// vertex takes 20 bytes. COLOR has to stay last, because the refusal case drops it by taking the
// first two elements.
const Array<InputElementDesc> SpriteLayout = {
    {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
    {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
    {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
};

class DxbcShaderFilesTest : public test::RecordingGraphics
{
protected:
    ISorvantShader& shaders() { return *SorvantEngine::GetShader(); }
    // The downcast is unchecked, so it holds only while the engine's shader component is a
    // CD3D11Shader. It needs a started engine.
    const HlslCompiler& compiler() { return static_cast<CD3D11Shader&>(shaders()).compiler(); }

    // Shaders are opened by bare file name, so the file goes into the current directory and must
    // be there before the shader is constructed. The view carries its length, so zero bytes inside
    // bytecode are written too.
    static void writeFile(const std::string& name, std::string_view bytes)
    {
        test::WriteFileBytes(std::filesystem::current_path() / name, bytes);
    }
};

TEST_F(DxbcShaderFilesTest, BytecodeLoadsAsItIsAndTheDeviceMakesItsObjectAndLayout)
{
    start();
    const std::string bytecode = test::DxbcSpriteVertexShader();
    writeFile("sprite.vso", bytecode);
    const VertexShader shader(u"sprite.vso", true);
    ASSERT_FALSE(shader.isEmpty());
    // The bytes are compared with the container as written, which shows that loading neither
    // translates nor trims what the shader holds.
    const ByteArray held = shader.bytecode();
    EXPECT_EQ(gpu::AsText({held.data(), static_cast<std::size_t>(held.size())}), bytecode);
    shaders().setVS(shader.id());
    ASSERT_TRUE(bound().vertexShader);
    // The three inputs are POSITION, TEXCOORD and COLOR, the same three that SpriteLayout feeds.
    EXPECT_EQ(bound().vertexShader->reflection().inputs.size(), 3u);

    EXPECT_FALSE(InputLayout(SpriteLayout, shader).isEmpty());
    // A missing element: the device refuses, and both the layout and its
    // component say so.
    engine->test.log.clear();
    // Only POSITION and TEXCOORD are left, while the shader still reads COLOR.
    const Array<InputElementDesc> withoutColor(SpriteLayout.begin(), SpriteLayout.begin() + 2);
    EXPECT_TRUE(InputLayout(withoutColor, shader).isEmpty());
    EXPECT_EQ(linesOf(LogLevel::Fail, u"InputLayout の作成に失敗しました。"), 2);

    // The HLSL compiler never saw it, not even when asked to compile it.
    EXPECT_EQ(compiler().translatorProcess(), 0);
    ByteArray output;
    // The file exists and can be read, so the refusal comes from its content: the Debug line gives
    // the reason and the Fail line names the file. The process id is checked again afterwards,
    // since 0 means that even this request started no HLSL translator.
    EXPECT_FALSE(shaders().compileShader(u"sprite.vso", output, false, u"VS", 0));
    EXPECT_TRUE(log().contains(LogLevel::Debug, u"CompileShader() : the file is SM4/SM5 bytecode, not HLSL source"));
    EXPECT_TRUE(log().contains(LogLevel::Fail,
                               u"CompileShader() シェーダファイル \"sprite.vso\" のコンパイルに失敗しました。"));
    EXPECT_EQ(compiler().translatorProcess(), 0);
}

TEST_F(DxbcShaderFilesTest, BytecodeThatDoesNotTranslateFailsWithTheCreationLines)
{
    gpu::RecordingSetup withoutTranslator;
    withoutTranslator.shaderTranslator = "/nonexistent/sorv_shader_translator";
    struct Case
    {
        const char* name;
        gpu::RecordingSetup setup;
        std::string bytecode;
    };
    // One thing is wrong in each case. The first pairs bytecode that translates elsewhere with a
    // translator path that does not exist; the second keeps the default setup and breaks the
    // bytecode.
    const Case cases[] = {
        {"no translator", withoutTranslator, test::DxbcTexturePixelShader()},
        {"aborts the library", {}, test::DxbcReadingAnUndeclaredTemporary()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start({}, c.setup);
        writeFile("shader.pso", c.bytecode);
        EXPECT_TRUE(PixelShader(u"shader.pso", true).isEmpty());
        EXPECT_EQ(linesOf(LogLevel::Fail, u"PixelShader の作成に失敗しました。"), 1);
        // Loaded without making it, it fails at its binds: logged once.
        const PixelShader later(u"shader.pso", false);
        // Passing false puts off the translation, so the shader counts as loaded here although it
        // cannot be made.
        ASSERT_FALSE(later.isEmpty());
        for (int frame = 0; frame < 3; ++frame)
        {
            // Binding 0 after it makes the next round a change of shader again. Three rounds must
            // not add up to three failure lines.
            shaders().setPS(later.id());
            shaders().setPS(0);
        }
        EXPECT_FALSE(bound().pixelShader);
        EXPECT_EQ(linesOf(LogLevel::Fail, u"ピクセルシェーダの作成に失敗しました。"), 1);
        // 0 stands for no running translator: in the first case none could start, in the second
        // the aborted one must have been forgotten.
        EXPECT_EQ(backend->dxbcShaders().translatorProcess(), 0);
        engine.reset();
    }
}

TEST_F(DxbcShaderFilesTest, AFileThatMakesNoShaderIsNamedAtFailWithWhyBeforeTheCreationLines)
{
    std::string checksum = test::DxbcTexturePixelShader();
    // Byte 24 is the low byte of the container's size, which the checksum covers. Flipping one bit
    // there without recomputing the checksum makes the mismatch the first thing reported.
    checksum[24] ^= 1;
    // Its chunks run past its end, under a checksum of what is left.
    std::string truncated = test::DxbcTexturePixelShader().substr(0, 60);
    // The size is little endian, so 60 and 0 give 60 + 0 * 256 = 60, the length that is left. With
    // size and checksum both matching again, reading gets as far as the chunk that runs past the
    // end.
    truncated[24] = 60;
    truncated[25] = 0;
    test::sm4::SetContainerChecksum(truncated);
    test::sm4::ProgramWriter unknownOpcode(0);
    // SM4 defines no opcode 0x7F0. It sits between a valid declaration and a return in a complete
    // container, so only decoding the instructions can fail.
    unknownOpcode.dclOutput(0, test::sm4::XYZW).op(0x7F0).op(test::sm4::Ret);
    const std::string opcode = test::sm4::Shader({}, {{"SV_Target", 0, 0, 3, 0, test::sm4::XYZW, 0}}, unknownOpcode);
    struct Case
    {
        const char* file;
        // A literal given here ends at its first zero byte; bytes that contain zeros have to come
        // as a std::string, as the containers do.
        std::string bytes;
        // The first failure line; the Part's lines follow it.
        std::u16string line;
        // Empty when the file is turned down before anything is compiled or made, as with the
        // empty and the three-byte file.
        std::vector<std::u16string> creationLines;
    };
    const std::vector<std::u16string> deviceLines = {u"ピクセルシェーダの作成に失敗しました。",
                                                     u"PixelShader の作成に失敗しました。"};
    const Case cases[] = {
        {"checksum.pso", checksum, u"PixelShader \"checksum.pso\": <anonymous>: E0003: Invalid DXBC checksum.",
         deviceLines},
        {"truncated.pso", truncated,
         u"PixelShader \"truncated.pso\": <anonymous>: E0006: DXBC chunk 0 has invalid size", deviceLines},
        {"opcode.pso", opcode,
         u"PixelShader \"opcode.pso\": the bytecode holds an instruction that cannot be read (an unknown "
         u"opcode, or one malformed) (error -4)",
         deviceLines},
        {"malformed.pso", gpu::PackShaderContainer("//! stage pixel\n//! texture t 0 99\nvoid main() {}\n"),
         u"PixelShader \"malformed.pso\": the shader container is malformed: the line \"//! texture t 0 99\" "
         u"gives the texture t a slot out of",
         deviceLines},
        {"vertex.pso", gpu::PackShaderContainer("//! stage vertex\nvoid main() {}\n"),
         u"PixelShader \"vertex.pso\": the shader container holds a vertex shader", deviceLines},
        {"empty.pso", "", u"Shader file \"empty.pso\": the file is empty", {}},
        {"short.pso",
         "DXB",
         u"Shader file \"short.pso\": the file holds 3 bytes, fewer than the 4 that say what it is",
         {}},
        {"broken.hlsl",
         "float4 PS() : SV_Target\n{\n    float x = 1\n    return x;\n}\n",
         u"CompileShader() : ERROR: broken.hlsl:4: ';' : Expected",
         {u"CompileShader() シェーダファイル \"broken.hlsl\" のコンパイルに失敗しました。"}},
        {"text.pso",
         "\x01\x02\x03\x04 not HLSL",
         u"CompileShader() : ERROR: text.pso:1:",
         {u"CompileShader() シェーダファイル \"text.pso\" のコンパイルに失敗しました。"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        start();
        writeFile(c.file, c.bytes);
        // Cleared after start(), so that only lines from loading this file are counted.
        engine->test.log.clear();
        EXPECT_TRUE(PixelShader(FromUTF8(c.file), true).isEmpty());
        std::vector<String> fails;
        for (const test::LoggedLine& line : log().lines())
        {
            if (line.level == LogLevel::Fail)
            {
                fails.push_back(line.text);
            }
        }
        // This stops the test before the indexing below can run past the end. The count is 3 for
        // files that reach the device, 2 for HLSL errors and 1 for files refused on reading.
        ASSERT_EQ(fails.size(), 1 + c.creationLines.size());
        // Only the start is compared, since several messages go on with details that the case
        // leaves out. The creation lines must match whole.
        EXPECT_TRUE(fails[0].startsWith(String(c.line))) << ToUTF8(fails[0]);
        for (std::size_t n = 0; n < c.creationLines.size(); ++n)
        {
            EXPECT_EQ(fails[1 + n], String(c.creationLines[n]));
        }
        engine.reset();
    }
}

TEST_F(DxbcShaderFilesTest, AfterACrashTheNextBytecodeStartsTheTranslatorWhichGoesWithTheEngine)
{
    start();
    writeFile("aborting.pso", test::DxbcReadingAnUndeclaredTemporary());
    EXPECT_TRUE(PixelShader(u"aborting.pso", true).isEmpty());
    EXPECT_EQ(backend->dxbcShaders().translatorProcess(), 0);
    writeFile("texture.pso", test::DxbcTexturePixelShader());
    EXPECT_FALSE(PixelShader(u"texture.pso", true).isEmpty());
    // The id is taken while the translator runs, because the back end that knows it is destroyed
    // before the check.
    const pid_t translator = backend->dxbcShaders().translatorProcess();
    EXPECT_NE(translator, 0);
    engine.reset();
    backend.reset();
    // For a child still running waitpid would return 0, and for one that ended without being
    // waited for, its id. -1 with ECHILD means that it was already reaped, so neither a process
    // nor a zombie is left.
    EXPECT_EQ(waitpid(translator, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace sorv
