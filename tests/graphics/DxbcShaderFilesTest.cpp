// SM4 bytecode files on the recording back end with the translator of this
// build: they load as the file holds them and never reach the HLSL
// compiler; the device makes their objects and layouts; bytecode that does
// not translate (no translator, or one that aborts the library) fails with
// the creation lines and leaves no translator behind.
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

const Array<InputElementDesc> SpriteLayout = {
    {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
    {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
    {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
};

class DxbcShaderFilesTest : public test::RecordingGraphics
{
protected:
    ISorvantShader& shaders() { return *SorvantEngine::GetShader(); }
    const HlslCompiler& compiler() { return static_cast<CD3D11Shader&>(shaders()).compiler(); }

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
    const ByteArray held = shader.bytecode();
    EXPECT_EQ(gpu::AsText({held.data(), static_cast<std::size_t>(held.size())}), bytecode);
    shaders().setVS(shader.id());
    ASSERT_TRUE(bound().vertexShader);
    EXPECT_EQ(bound().vertexShader->reflection().inputs.size(), 3u);

    EXPECT_FALSE(InputLayout(SpriteLayout, shader).isEmpty());
    // A missing element: the device refuses, and both the layout and its
    // component say so.
    engine->test.log.clear();
    const Array<InputElementDesc> withoutColor(SpriteLayout.begin(), SpriteLayout.begin() + 2);
    EXPECT_TRUE(InputLayout(withoutColor, shader).isEmpty());
    EXPECT_EQ(linesOf(LogLevel::Fail, u"InputLayout の作成に失敗しました。"), 2);

    // The HLSL compiler never saw it, not even when asked to compile it.
    EXPECT_EQ(compiler().translatorProcess(), 0);
    ByteArray output;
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
        ASSERT_FALSE(later.isEmpty());
        for (int frame = 0; frame < 3; ++frame)
        {
            shaders().setPS(later.id());
            shaders().setPS(0);
        }
        EXPECT_FALSE(bound().pixelShader);
        EXPECT_EQ(linesOf(LogLevel::Fail, u"ピクセルシェーダの作成に失敗しました。"), 1);
        EXPECT_EQ(backend->dxbcShaders().translatorProcess(), 0);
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
    const pid_t translator = backend->dxbcShaders().translatorProcess();
    EXPECT_NE(translator, 0);
    engine.reset();
    backend.reset();
    EXPECT_EQ(waitpid(translator, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace sorv
