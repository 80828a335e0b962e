// The shader component on the recording back end: the built-in shaders,
// binding by id with repeats skipped, the null shader, refused shaders,
// shader files and readers, releases and constant buffers.
#include "RecordingGraphics.hpp"

#include "engine/graphics/CD3D11Shader.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

// Messages are compared whole: the tests count lines with exactly this text, so a change to the
// component's wording must be repeated here.
constexpr const char16_t* VertexObjectFailed = u"頂点シェーダの作成に失敗しました。";
constexpr const char16_t* PixelObjectFailed = u"ピクセルシェーダの作成に失敗しました。";
constexpr const char16_t* TranslatorLoaded = u"sorv_shader_translator をロードしました。";

// Stage code as a container holds it: the "//! stage" line names the stage, which the device
// checks when it makes the object.
constexpr char VertexCode[] = "//! stage vertex\n#version 450 core\nvoid main() {}\n";
constexpr char PixelCode[] = "//! stage pixel\n//! outputs 0\n#version 450 core\nvoid main() {}\n";
// HLSL sources with the entry points VS and PS. Loading a vertex shader file compiles VS without
// being told so, which is why the function here must keep that name.
constexpr char HlslVertexCode[] = "float4 VS(float4 p : POSITION) : SV_Position { return p; }\n";
constexpr char HlslPixelCode[] = "float4 PS(float4 c : COLOR0) : SV_Target { return c; }\n";

// The tests drive the real shader component and read the results from three places: the recorder's
// call counts, the state bound on the context, and the log. Nearly all call start() first; the
// preloading test builds its engine itself because it needs its own config.
class ShaderComponentTest : public test::RecordingGraphics
{
protected:
    ISorvantShader& shaders() { return *SorvantEngine::GetShader(); }

    static ByteArray bytesOf(std::string_view text) { return ByteArray(text.data(), static_cast<int64>(text.size())); }
    // A file in the working directory, which is the test's own.
    static void writeFile(const std::string& name, std::string_view bytes)
    {
        // Tests reuse names such as source.hlsl between cases, so a write has to replace what the
        // file held before.
        test::WriteFileBytes(std::filesystem::current_path() / name, bytes);
    }
};

TEST_F(ShaderComponentTest, StartLoadsEveryBuiltInShaderAndMakesNoObjectYet)
{
    start();
    // The translator is not started before the first compile.
    EXPECT_EQ(static_cast<CD3D11Shader&>(shaders()).compiler().translatorProcess(), 0);
    // Collects the ids so that two indices sharing one shader would show up as a set smaller than
    // eight.
    std::set<uint32> ids;
    for (uint32 n = 0; n < 8; ++n)
    {
        const VertexShader shader = shaders().getBuiltinVS(n);
        EXPECT_FALSE(shader.isEmpty()) << n;
        ids.insert(shader.id());
        const ByteArray code = shader.bytecode();
        EXPECT_TRUE(gpu::IsShaderContainer({code.data(), static_cast<std::size_t>(code.size())})) << n;
    }
    for (uint32 n = 0; n < 27; ++n)
    {
        EXPECT_FALSE(shaders().getBuiltinPS(n).isEmpty()) << n;
    }
    EXPECT_EQ(ids.size(), 8u);
    // The indices run from 0 to 7 and from 0 to 26; one past the end gives an empty handle rather
    // than a failure.
    EXPECT_TRUE(shaders().getBuiltinVS(8).isEmpty());
    EXPECT_TRUE(shaders().getBuiltinPS(27).isEmpty());
    // Loading only takes in the bytecode. Without preloading, the device object is made at the
    // first bind, so nothing has been created or bound yet.
    EXPECT_EQ(recorder().count(gpu::Call::CreateVertexShader), 0);
    EXPECT_EQ(recorder().count(gpu::Call::CreatePixelShader), 0);
    EXPECT_FALSE(bound().vertexShader);
    EXPECT_FALSE(bound().pixelShader);
}

TEST_F(ShaderComponentTest, PreloadingMakesEveryObjectAtStart)
{
    struct Case
    {
        const char* config;
        int vertexObjects;
        int pixelObjects;
    };
    // Only the word true turns preloading on: the value 1 counts as off, like false. When it is
    // on, all 8 + 27 built-in shaders get their objects during init().
    const Case cases[] = {
        {"[D3D11]\nbPreloadShader=true\n", 8, 27},
        {"[D3D11]\nbPreloadShader=false\n", 0, 0},
        {"[D3D11]\nbPreloadShader=1\n", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.config);
        // The old engine goes before the new one is made, and a fresh backend makes the call
        // counts of this case start at zero.
        engine.reset();
        backend = std::make_shared<gpu::RecordingBackend>();
        engine = std::make_unique<test::GraphicsEngine>(backend, gpu::NativeWindow{}, c.config);
        ASSERT_TRUE(graphics().init());
        EXPECT_EQ(recorder().count(gpu::Call::CreateVertexShader), c.vertexObjects);
        EXPECT_EQ(recorder().count(gpu::Call::CreatePixelShader), c.pixelObjects);
        // Every built-in shader is one the device takes.
        EXPECT_FALSE(log().contains(LogLevel::Fail, u"シェーダ"));
    }
}

TEST_F(ShaderComponentTest, BindingTheBoundIdAgainIsSkipped)
{
    start();
    // The second bind finds the id already bound and never reaches the context, hence one
    // VsSetShader for two calls.
    shaders().setBuiltinVS(0);
    shaders().setBuiltinVS(0);
    EXPECT_EQ(recorder().count(gpu::Call::VsSetShader), 1);
    EXPECT_EQ(recorder().count(gpu::Call::CreateVertexShader), 1);
    ASSERT_TRUE(bound().vertexShader);
    EXPECT_EQ(bound().vertexShader->reflection().inputs.size(), 3u);
    shaders().setBuiltinVS(1);
    // Binding through the id is the same as binding through the index. Shader 0 is no longer the
    // bound one, so this is a real bind: 0, 1, 0 make three calls, but only two objects.
    shaders().setVS(shaders().getBuiltinVS(0).id());
    EXPECT_EQ(recorder().count(gpu::Call::VsSetShader), 3);
    // Objects are made once and kept.
    EXPECT_EQ(recorder().count(gpu::Call::CreateVertexShader), 2);

    shaders().setBuiltinPS(2);
    shaders().setBuiltinPS(2);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 1);
    EXPECT_EQ(bound().pixelShader->reflection().textures.size(), 1u);
}

TEST_F(ShaderComponentTest, TheNullShaderEmptiesTheStageAndIsLoggedOnce)
{
    start();
    // The second round shows what is remembered: the null shader empties the stage again without a
    // second log line, and built-in 0 is bound again from the object made in the first round.
    for (int round = 0; round < 2; ++round)
    {
        shaders().setBuiltinPS(0);
        ASSERT_TRUE(bound().pixelShader);
        shaders().setPS(0);
        EXPECT_FALSE(bound().pixelShader);
    }
    EXPECT_EQ(linesOf(LogLevel::Fail, PixelObjectFailed), 1);
    // The one creation is built-in 0's; the null shader is not sent to the device at all.
    EXPECT_EQ(recorder().count(gpu::Call::CreatePixelShader), 1);
}

TEST_F(ShaderComponentTest, ARefusedShaderIsLoggedOnceAndTriedAgainAtEachBind)
{
    start();
    // The failure stands until it is lifted below. The loop alternates between two shaders so that
    // no bind could be skipped as a repeat of the one before.
    recorder().failAlways(gpu::Call::CreateVertexShader);
    for (int round = 0; round < 2; ++round)
    {
        shaders().setBuiltinVS(0);
        shaders().setBuiltinVS(1);
    }
    EXPECT_FALSE(bound().vertexShader);
    // Two rounds of two shaders make four attempts: a refused shader is not remembered as failed.
    // The log line, in contrast, comes once for all four.
    EXPECT_EQ(recorder().count(gpu::Call::CreateVertexShader), 4);
    EXPECT_EQ(linesOf(LogLevel::Fail, VertexObjectFailed), 1);

    // A count of zero lifts the standing failure, and the next bind of the same shader succeeds
    // without the file or handle being loaded again.
    recorder().fail(gpu::Call::CreateVertexShader, 0);
    shaders().setBuiltinVS(0);
    EXPECT_TRUE(bound().vertexShader);
}

TEST_F(ShaderComponentTest, ShaderFilesLoadCompiledCodeAndCompileSource)
{
    start();
    // The three kinds of file are told apart by how they begin: a packed container, the letters
    // DXBC, or anything else, which is taken as source.
    const std::string compiled = gpu::PackShaderContainer(VertexCode);
    // SM4 bytecode is never compiled: it is taken as the file holds it.
    const std::string dxbc = std::string("DXBC") + std::string(28, '\0');
    // The flag loaded says whether the handle gets a shader, and compiled whether the translator
    // had to run for it.
    struct Case
    {
        const char* name;
        std::string bytes; // empty: no file
        bool loaded;
        bool compiled;
    };
    const Case cases[] = {
        {"compiled", compiled, true, false},
        // What a container holds is never compiled, however wrong it is.
        {"compiled, not GLSL", gpu::PackShaderContainer("//! stage vertex\nnot GLSL\n"), true, false},
        {"bytecode", dxbc, true, false},
        {"source", HlslVertexCode, true, true},
        {"too short", "SVS", false, false},
        // The reader says it cannot open the file.
        {"missing", "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of translator lines below belongs to this case
        // alone.
        engine->test.log.clear();
        recorder().clear();
        const std::string file = std::string(c.name) + ".shader";
        // The missing case writes nothing, and as file names come from the case names, no earlier
        // case can have left a file in its place.
        if (!c.bytes.empty())
        {
            writeFile(file, c.bytes);
        }
        // With false the device object is not asked for, so code the device would refuse still
        // loads.
        const VertexShader shader(FromUTF8(file), false);
        EXPECT_EQ(shader.isEmpty(), !c.loaded);
        // The translator starts at the first compile, so its load line tells whether this file was
        // compiled. Only one case compiles, and therefore the line is expected once there and
        // nowhere else.
        EXPECT_EQ(linesOf(LogLevel::Info, TranslatorLoaded), c.compiled ? 1 : 0);
        if (c.loaded)
        {
            const ByteArray bytecode = shader.bytecode();
            const std::string_view code(reinterpret_cast<const char*>(bytecode.data()),
                                        static_cast<std::size_t>(bytecode.size()));
            // Compiled source comes back packed in a container; the other kinds must come back
            // byte for byte as the file held them.
            if (c.compiled)
            {
                EXPECT_TRUE(gpu::IsShaderContainer(gpu::AsBytes(code)));
            }
            else
            {
                EXPECT_EQ(code, c.bytes);
            }
        }
    }

    // Compiled code of the wrong stage loads, but the device refuses it;
    // preloaded, that fails the creation.
    writeFile("pixel.shader", gpu::PackShaderContainer(PixelCode));
    EXPECT_FALSE(VertexShader(u"pixel.shader", false).isEmpty());
    EXPECT_TRUE(VertexShader(u"pixel.shader", true).isEmpty());
    EXPECT_TRUE(log().contains(LogLevel::Fail, u"VertexShader の作成に失敗しました。"));
    // The same file makes a pixel shader, so the refusal above was about the stage and not about
    // the code.
    EXPECT_FALSE(PixelShader(u"pixel.shader", true).isEmpty());
}

TEST_F(ShaderComponentTest, CompileShaderPacksCodeTheDeviceTakesAndLogsWhyOtherSourceFails)
{
    start();
    // The field why doubles as the expected result: null means that the compile succeeds.
    struct Case
    {
        const char* name;
        std::string source;
        bool pixel;
        const char16_t* entryPoint;
        const char* why; // in the debug line; null when it compiles
    };
    const Case cases[] = {
        {"vertex", HlslVertexCode, false, u"VS", nullptr},
        {"pixel", HlslPixelCode, true, u"PS", nullptr},
        {"entry point it lacks", HlslVertexCode, false, u"main", "Entry point not found"},
        {"syntax", "float4 PS() : SV_Target\n{\n    float x = 1\n    return x;\n}\n", true, u"PS",
         "ERROR: source.hlsl:4: ';' : Expected"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine->test.log.clear();
        // The same name in all cases keeps the failure message the same, so one string can be
        // looked for below.
        writeFile("source.hlsl", c.source);
        ByteArray output;
        const bool compiled = shaders().compileShader(u"source.hlsl", output, c.pixel, c.entryPoint, 0x48800);
        EXPECT_EQ(compiled, c.why == nullptr);
        // Checked both ways: the line must be there after a failure and must be absent after a
        // success.
        EXPECT_EQ(log().contains(LogLevel::Fail,
                                 u"CompileShader() シェーダファイル \"source.hlsl\" のコンパイルに失敗しました。"),
                  !compiled);
        if (c.why != nullptr)
        {
            EXPECT_TRUE(log().contains(LogLevel::Debug, FromUTF8(c.why)));
            continue;
        }
        const std::span<const std::uint8_t> code{output.data(), static_cast<std::size_t>(output.size())};
        // The reflection is parsed from the code inside the container, whereas the device below is
        // given the container whole.
        const std::optional<gpu::ShaderReflection> reflection = gpu::ParseShaderReflection(gpu::ShaderCodeOf(code));
        ASSERT_TRUE(reflection);
        EXPECT_EQ(reflection->stage, c.pixel ? gpu::ShaderStage::Pixel : gpu::ShaderStage::Vertex);
        gpu::Device& device = *graphics().getDevice().getDevice();
        // The two calls return different kinds of object; converting each to bool gives both arms
        // of the conditional one type.
        EXPECT_TRUE(c.pixel ? bool(device.createPixelShader(code).object)
                            : bool(device.createVertexShader(code).object));
    }
    ByteArray nothing;
    EXPECT_FALSE(shaders().compileShader(u"nothing here.hlsl", nothing, false, u"VS", 0));
    EXPECT_TRUE(log().contains(LogLevel::Debug, u"the file cannot be read"));
}

TEST_F(ShaderComponentTest, TheTranslatorsStateIsLoggedAsThePartSays)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("shader-translators-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Writes a shell script that stands in for the translator and returns its path. The owner
    // permissions include execute, without which the script could not be started.
    const auto script = [&folder](const std::string& name, const std::string& body)
    {
        const std::string path = folder + "/" + name;
        test::WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    const std::string missing = folder + "/missing";
    struct Case
    {
        const char* name;
        std::string translator;
        std::vector<std::pair<LogLevel, String>> lines; // over two compiles
        bool compiles;
    };
    const String notLoaded = u"sorv_shader_translator をロードしていないので、シェーダをコンパイルできません。";
    const String failed = u"CompileShader() シェーダファイル \"source.hlsl\" のコンパイルに失敗しました。";
    // The second script sends four bytes and then its greeting: octal 036 is 30, the length of the
    // text (22 for the name, 7 for " 1 dxbc", 1 for the newline). It then sleeps, so it is turned
    // down for not offering hlsl and not for having exited. The lists also show what is repeated:
    // the reason a translator was not loaded comes once, the error of a compile without one comes
    // twice, and a working translator is loaded once for both compiles.
    const Case cases[] = {
        {"missing",
         missing,
         {{LogLevel::Info, FromUTF8(missing) + u" は使用しません。"},
          {LogLevel::Error, notLoaded},
          {LogLevel::Error, notLoaded}},
         false},
        {"no hlsl offered",
         script("no-hlsl", R"(printf '\036\000\000\000sorv_shader_translator 1 dxbc\n'
exec sleep 1000)"),
         {{LogLevel::Error, u"sorv_shader_translator hlsl が見つかりませんでした。"},
          {LogLevel::Error, notLoaded},
          {LogLevel::Error, notLoaded}},
         false},
        {"answers nothing",
         script("silent", "exit 0"),
         {{LogLevel::Debug, u"CompileShader() : the compiler stopped (exit status 0)"},
          {LogLevel::Fail, u"CompileShader() : \"source.hlsl\": the compiler stopped (exit status 0)"},
          {LogLevel::Fail, failed},
          {LogLevel::Debug, u"CompileShader() : the compiler stopped (exit status 0)"},
          {LogLevel::Fail, u"CompileShader() : \"source.hlsl\": the compiler stopped (exit status 0)"},
          {LogLevel::Fail, failed}},
         false},
        {"this build's",
         gpu::DefaultShaderTranslatorPath(),
         {{LogLevel::Info, u"sorv_shader_translator をロードしました。"}},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new engine for each case, given the translator to use by its path.
        start({}, {}, c.translator);
        writeFile("source.hlsl", HlslVertexCode);
        ByteArray output;
        // Compiled twice on purpose: only the second call shows which lines are logged again and
        // which are not.
        EXPECT_EQ(shaders().compileShader(u"source.hlsl", output, false, u"VS", 0), c.compiles);
        EXPECT_EQ(shaders().compileShader(u"source.hlsl", output, false, u"VS", 0), c.compiles);
        std::vector<std::pair<LogLevel, String>> lines;
        // The compiler's lines, not the graphics component's.
        for (const test::LoggedLine& line : log().lines())
        {
            // The folder is searched for too, because the line about the missing translator names
            // only its path.
            if (line.text.includes(u"sorv_shader_translator") || line.text.includes(u"CompileShader") ||
                line.text.includes(FromUTF8(folder)))
            {
                lines.emplace_back(line.level, line.text);
            }
        }
        EXPECT_EQ(lines, c.lines);
        // The engine goes before the next case starts another, and before the folder with its
        // translator is removed.
        engine.reset();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(ShaderComponentTest, ReadersThatAreClosedOrEmptyMakeNoShader)
{
    start();
    struct Case
    {
        bool pixel;
        bool opened;
        const char16_t* line;
    };
    // A closed reader and an open one without bytes both give no shader, but with different
    // messages.
    const Case cases[] = {
        {false, false, u"空の reader から VertexShader を作成することはできません。"},
        {false, true, u"VertexShader の作成に失敗しました。"},
        {true, false, u"空の reader から PixelShader を作成することはできません。"},
        {true, true, u"PixelShader の作成に失敗しました。"},
    };
    const uint8 nothing = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.line));
        // Passing a pointer, even with size 0, makes an opened array; the default constructor
        // makes a closed one. The check below guards that premise.
        ByteArray reader = c.opened ? ByteArray(&nothing, 0) : ByteArray();
        ASSERT_EQ(reader.isOpened(), c.opened);
        // Id 0 is the null shader, the answer to a failed creation. The log is not cleared between
        // cases, which does no harm as the four lines differ.
        EXPECT_EQ(c.pixel ? shaders().createPS(reader, false) : shaders().createVS(reader, false), 0u);
        EXPECT_TRUE(log().contains(LogLevel::Fail, c.line));
    }
}

TEST_F(ShaderComponentTest, TheLastHandleReleasesItsIdOnce)
{
    start();
    ByteArray code = bytesOf(gpu::PackShaderContainer(VertexCode));
    uint32 id = 0;
    {
        writeFile("mine.shader", gpu::PackShaderContainer(VertexCode));
        const VertexShader shader(u"mine.shader", false);
        // Two handles now share one id. Both end with this block, and only the second to go may
        // release the id.
        const VertexShader copy = shader;
        id = shader.id();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(shaders().getVSBytecode(id).size(), code.size());
    }
    EXPECT_EQ(releases(), 1);
    // The id now gives the null shader's empty bytecode.
    EXPECT_EQ(shaders().getVSBytecode(id).size(), 0);
    // The null shader is never released: the count stays at 1.
    shaders().releaseVS(0);
    shaders().releasePS(0);
    EXPECT_EQ(releases(), 1);

    // Releasing a handle to a built-in empties that handle only. The component can still hand out
    // the shader, and no release is counted.
    PixelShader pixel(shaders().getBuiltinPS(4));
    pixel.release();
    EXPECT_TRUE(pixel.isEmpty());
    EXPECT_FALSE(shaders().getBuiltinPS(4).isEmpty());
    EXPECT_EQ(releases(), 1);
}

TEST_F(ShaderComponentTest, ConstantBuffersBindToTheStageTheFlagNames)
{
    start();
    ConstantBufferBase buffer;
    ASSERT_TRUE(buffer.setSize(16));
    // The arguments are the stage flag (1 for pixel, 0 for vertex), the slot and the buffer.
    // Binding to one stage must leave the same slot of the other alone.
    shaders().setConstantBuffer(1, 2, buffer);
    EXPECT_EQ(bound().pixelStage.constantBuffers[2], buffer.getBuffer());
    EXPECT_FALSE(bound().vertexStage.constantBuffers[2]);
    shaders().setConstantBuffer(0, 2, buffer);
    shaders().setConstantBuffer(0, 2, buffer);
    EXPECT_EQ(bound().vertexStage.constantBuffers[2], buffer.getBuffer());
    // Unlike shaders, constant buffers are not compared with what is bound: both of the identical
    // calls reach the context.
    EXPECT_EQ(recorder().count(gpu::Call::VsSetConstantBuffers), 2);

    // A buffer without a size empties the slot: the old buffer is not read
    // in its place.
    shaders().setConstantBuffer(1, 2, ConstantBufferBase());
    EXPECT_FALSE(bound().pixelStage.constantBuffers[2]);
    EXPECT_EQ(bound().vertexStage.constantBuffers[2], buffer.getBuffer());
}

} // namespace
} // namespace sorv
