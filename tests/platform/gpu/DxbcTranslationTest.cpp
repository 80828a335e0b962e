// SM4 bytecode through the translator of this build and the recording
// device: the fixtures' checksum is the one vkd3d-shader checks, registers
// become the layer's slots and names, the input signature gives the layout's
// semantics, varyings are renumbered past system values, what the layer
// cannot bind or a shader of the other stage is refused with a reason,
// bytecode that aborts the library fails its request alone, and a broken
// exchange is asked again, kept only when it breaks twice running.
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/gpu/ShaderTranslator.hpp"
#include "tests/support/DxbcFixtures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>

namespace sorv::platform::gpu {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
namespace sm4 = test::sm4;

// The one level each device here is asked for, in the fixture and in the test without a
// translator.
constexpr FeatureLevel BytecodeDeviceLevels[] = {FeatureLevel::Level_11_0};

// Two lower-case digits a byte, the high four bits first, so 0xd4 gives "d4" and a digest compares
// with its usual printed form.
std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
    {
        constexpr char digits[] = "0123456789abcdef";
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Whether pid is no child of ours: reaped, or never one.
bool NoChildOfOurs(pid_t pid)
{
    // With WNOHANG a child still running gives 0 and one that has ended but was not reaped gives
    // its pid, so both make this false. Only -1 with ECHILD says that no such child is left.
    return waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Two separate ways to a translator: the `translator` member is asked directly and shows the whole
// answer, while the device goes through the back end's DxbcShaders, which has a translator process
// of its own. Pids and crashes of one say nothing about the other.
class DxbcTranslationTest : public ::testing::Test
{
protected:
    // Hands back the answer as it came: code on success, otherwise text with the reason, and
    // broken set when the exchange itself failed and the bytecode was not merely refused.
    ShaderTranslator::Answer translate(ShaderStage stage, const std::string& bytecode)
    {
        TranslatorRequest request;
        request.kind = TranslatorRequest::Kind::Dxbc;
        request.stage = stage;
        return translator->translate(request, AsBytes(bytecode));
    }

    std::unique_ptr<ShaderTranslator> translator = std::make_unique<ShaderTranslator>(DefaultShaderTranslatorPath());
    std::unique_ptr<RecordingBackend> backend = std::make_unique<RecordingBackend>();
    // Declared after the backend because its initializer calls it. Members are destroyed in
    // reverse order, so the device also goes before the backend that made it.
    std::shared_ptr<Device> device =
        backend->createDevice(nullptr, DriverType::Hardware, 0, BytecodeDeviceLevels).object;
};

TEST_F(DxbcTranslationTest, TheChecksumIsMd5sRoundsWithTheContainersLastBlock)
{
    // The rounds are MD5's: RFC 1321's own digests, across the 56-byte edge.
    EXPECT_EQ(Hex(sm4::Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(sm4::Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    // 80 bytes fill one 64-byte block and leave 16 for a second, which also takes the padding and
    // the length.
    EXPECT_EQ(
        Hex(sm4::Md5(AsBytes("12345678901234567890123456789012345678901234567890123456789012345678901234567890"))),
        "57edf4a22be3c955ac49da2e2107b67a");

    // The library takes the writer's containers whatever the length of the
    // last block (a chunk of its own pads them), and refuses one with a
    // byte changed after the checksum.
    const auto program = []
    {
        // Program type 0 is a pixel shader, as 1 is a vertex shader further down. Declaring o0 and
        // returning is enough here, since only the container around the program varies.
        sm4::ProgramWriter writer(0);
        writer.dclOutput(0, sm4::XYZW).op(sm4::Ret);
        return writer;
    }();
    std::set<std::size_t> tails;
    // Sixteen paddings from 0 to 60 in whole words, one for each word-aligned remainder of a
    // 64-byte block.
    for (std::size_t padding = 0; padding < 64; padding += 4)
    {
        const std::string padded =
            sm4::Shader({}, {{"SV_Target", 0, 0, 3, 0, sm4::XYZW, 0}}, program, {{"PADS", std::string(padding, 'p')}});
        // The checksum leaves out the first 20 bytes, four of magic and sixteen of the checksum
        // itself. What counts is therefore the length after them, modulo 64.
        tails.insert((padded.size() - 20) % 64);
        const ShaderTranslator::Answer answer = translate(ShaderStage::Pixel, padded);
        EXPECT_FALSE(answer.code.empty()) << padding << ": " << answer.text;
    }
    // Sixteen different remainders show that the loop met every word-aligned length of the last
    // block, those on both sides of the 56-byte edge included.
    EXPECT_EQ(tails.size(), 16u);
    const std::string pixel = test::DxbcTexturePixelShader();
    std::string changed = pixel;
    // Byte 24 lies behind the 20 bytes the checksum leaves out, so flipping one bit of it makes
    // the stored checksum wrong.
    changed[24] ^= 1;
    const ShaderTranslator::Answer refused = translate(ShaderStage::Pixel, changed);
    EXPECT_TRUE(refused.code.empty());
    // A refusal is a proper answer from a translator that goes on running, so it must not count as
    // a broken exchange.
    EXPECT_FALSE(refused.broken);
    EXPECT_THAT(refused.text, HasSubstr("checksum"));
}

// Looks at the text inside each container first, then gives the same bytecode to the device. The
// stages are translated apart, so the names and locations of their varyings have to agree without
// either seeing the other.
TEST_F(DxbcTranslationTest, TheSpriteShadersBecomeContainersWithSlotsSemanticsAndRankedVaryings)
{
    const std::string vertexBytecode = test::DxbcSpriteVertexShader();
    const ShaderTranslator::Answer vertex = translate(ShaderStage::Vertex, vertexBytecode);
    // An assertion that stops the test, because the code is taken out of this container on the
    // next line.
    ASSERT_TRUE(IsShaderContainer(AsBytes(vertex.code))) << vertex.text;
    const std::string_view vertexCode = ShaderCodeOf(AsBytes(vertex.code));
    EXPECT_THAT(std::string(vertexCode), HasSubstr("//! cbuffer vs_b0 0\n"));
    EXPECT_THAT(std::string(vertexCode),
                HasSubstr("//! input POSITION 0 0\n//! input TEXCOORD 0 1\n//! input COLOR 0 2\n"));
    // o1 and o2 behind SV_Position at o0 become 0 and 1, as the built-ins'.
    EXPECT_THAT(std::string(vertexCode),
                HasSubstr("layout(location = 0, component = 0) out vec2 varying_TEXCOORD0;\n"));
    EXPECT_THAT(std::string(vertexCode), HasSubstr("layout(location = 1, component = 0) out vec4 varying_COLOR0;\n"));

    const ShaderTranslator::Answer pixel = translate(ShaderStage::Pixel, test::DxbcTexturePixelShader());
    ASSERT_TRUE(IsShaderContainer(AsBytes(pixel.code))) << pixel.text;
    const std::string pixelCode(ShaderCodeOf(AsBytes(pixel.code)));
    // One name joins texture t0 with the sampler s0 it is read through.
    EXPECT_THAT(pixelCode, HasSubstr("//! texture ps_t0_s0 0 0\n"));
    EXPECT_THAT(pixelCode, HasSubstr("//! outputs 1\n"));
    // The same names, types and locations as the vertex shader's outputs above. If the ranking
    // differed between the stages, the pixel shader would read the wrong varying.
    EXPECT_THAT(pixelCode, HasSubstr("layout(location = 0, component = 0) in vec2 varying_TEXCOORD0;\n"));
    EXPECT_THAT(pixelCode, HasSubstr("layout(location = 1, component = 0) in vec4 varying_COLOR0;\n"));

    // The device takes the bytecode itself, its layout too.
    const auto shader = device->createVertexShader(AsBytes(vertexBytecode)).object;
    ASSERT_TRUE(shader);
    // POSITION, TEXCOORD and COLOR, the three inputs the container text listed.
    EXPECT_EQ(shader->reflection().inputs.size(), 3u);
    ASSERT_EQ(shader->reflection().constantBuffers.size(), 1u);
    EXPECT_EQ(shader->reflection().constantBuffers[0].slot, 0u);
    // Offsets within one vertex: two floats of position take bytes 0 to 7, two of texture
    // coordinates 8 to 15, and the four colour bytes start at 16.
    const InputElementDesc elements[] = {
        {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
        {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
    };
    EXPECT_TRUE(device->createInputLayout(elements, AsBytes(vertexBytecode)).object);
    // The first two elements leave COLOR without a source although the shader's signature asks for
    // it, so no layout is made.
    EXPECT_FALSE(device->createInputLayout(std::span(elements, 2), AsBytes(vertexBytecode)).object);
    EXPECT_TRUE(device->createPixelShader(AsBytes(test::DxbcTexturePixelShader())).object);
}

// Each case goes to the translator for the wording of the reason and to the device, which has to
// return no shader for the same bytecode.
TEST_F(DxbcTranslationTest, WhatTheLayerCannotBindAndShadersOfTheOtherStageAreRefusedWithTheReason)
{
    using sm4::ProgramWriter;
    // Finishes a program the caller has begun with its declarations: it copies the first vector of
    // cb0 to o0 and returns. That is why the cases declare constant buffer 0 beside the register
    // under test, which is declared but never read.
    const auto pixelShader = [](ProgramWriter program)
    {
        program.dclOutput(0, sm4::XYZW)
            .op(sm4::Mov, {sm4::Dest(sm4::Output, 0, sm4::XYZW), sm4::ConstantVector(0, 0)})
            .op(sm4::Ret);
        return sm4::Shader({}, {{"SV_Target", 0, 0, 3, 0, sm4::XYZW, 0}}, program);
    };
    // The input stands in the signature only; the program neither declares nor reads it. The
    // refusal therefore has to come from the signature.
    const auto vertexShaderReading = [](sm4::SignatureElement input)
    {
        ProgramWriter program(1);
        program.dclOutputPosition(0).op(sm4::Ret);
        return sm4::Shader({input}, {{"SV_Position", 0, sm4::PositionName, 3, 0, sm4::XYZW, 0}}, program);
    };
    // `text` is matched as a part of the reason, so wording around it may differ.
    struct Case
    {
        const char* name;
        std::string bytecode;
        ShaderStage stage;
        const char* text;
    };
    // The numbered registers are the first past their range: v16, b14, t16 and s16. The space case
    // keeps register 0 and changes only the space, which needs the 5, 1 given to its writer. The
    // chained calls return a reference, so std::move passes the temporary writer on without a
    // copy.
    const Case cases[] = {
        {"input past v15", vertexShaderReading({"POSITION", 0, 0, 3, 16}), ShaderStage::Vertex,
         "POSITION0: the input at v16 cannot be fed (v0 to v15)"},
        {"input no layout can name", vertexShaderReading({"TEX COORD", 0, 0, 3, 0}), ShaderStage::Vertex,
         "the input signature names an input no layout can: \"TEX COORD0\""},
        {"b14", pixelShader(std::move(ProgramWriter(0).dclConstantBuffer(0, 1).dclConstantBuffer(14, 1))),
         ShaderStage::Pixel, "cb14: register b14 cannot be bound (b0 to b13)"},
        {"t16", pixelShader(std::move(ProgramWriter(0).dclConstantBuffer(0, 1).dclTexture2D(16))), ShaderStage::Pixel,
         "t16: register t16 cannot be bound (t0 to t15)"},
        {"s16", pixelShader(std::move(ProgramWriter(0).dclConstantBuffer(0, 1).dclSampler(16))), ShaderStage::Pixel,
         "s16: register s16 cannot be bound (s0 to s15)"},
        {"space 1", pixelShader(std::move(ProgramWriter(0, 5, 1).dclConstantBufferInSpace(0, 0, 1, 1))),
         ShaderStage::Pixel, "cb0: register space 1 cannot be bound (only space 0)"},
        {"UAV", pixelShader(std::move(ProgramWriter(0, 5).dclConstantBuffer(0, 1).dclUav(1))), ShaderStage::Pixel,
         "u1: a resource of a kind this layer cannot bind"},
        {"pixel shader sent as vertex", test::DxbcTexturePixelShader(), ShaderStage::Vertex,
         "the shader is not a vertex shader"},
        {"vertex shader sent as pixel", test::DxbcSpriteVertexShader(), ShaderStage::Pixel,
         "the shader is not a pixel shader"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ShaderTranslator::Answer answer = translate(c.stage, c.bytecode);
        EXPECT_TRUE(answer.code.empty());
        EXPECT_FALSE(answer.broken);
        EXPECT_THAT(answer.text, HasSubstr(c.text));
        // The two calls return pointers to different shader types, so each side is turned into a
        // bool to give the conditional one type.
        EXPECT_FALSE(c.stage == ShaderStage::Vertex ? bool(device->createVertexShader(AsBytes(c.bytecode)).object)
                                                    : bool(device->createPixelShader(AsBytes(c.bytecode)).object));
    }
}

// Follows one aborting bytecode twice: through the translator, where each request stands alone,
// and through the device, which remembers bytecode that has failed twice.
TEST_F(DxbcTranslationTest, BytecodeThatAbortsTheLibraryFailsItsRequestOnceAndTheNextStartsItAgain)
{
    const std::string aborting = test::DxbcReadingAnUndeclaredTemporary();
    // Checked before the bytecode is sent, so that a fixture of another length stops the test here
    // and not as a puzzling answer below.
    ASSERT_EQ(aborting.size(), 172u);
    const ShaderTranslator::Answer crashed = translate(ShaderStage::Pixel, aborting);
    EXPECT_TRUE(crashed.code.empty());
    EXPECT_TRUE(crashed.broken);
    // Signal 6 is SIGABRT, what abort() raises.
    EXPECT_EQ(crashed.text, "the compiler stopped (signal 6)");
    // A pid of 0 means that no process runs. The next request starts one, which is why the pid is
    // read again after it.
    EXPECT_EQ(translator->pid(), 0);
    EXPECT_FALSE(translate(ShaderStage::Pixel, test::DxbcTexturePixelShader()).code.empty());
    const pid_t restarted = translator->pid();
    EXPECT_NE(restarted, 0);

    // The device asks again after one crash; the second crash of the same
    // bytecode is its answer, kept: no translator is started for it again.
    DxbcShaders& dxbc = backend->dxbcShaders();
    // First crash of this bytecode on the device's side. Nothing is kept yet, so the same call
    // below sends it once more.
    EXPECT_FALSE(device->createPixelShader(AsBytes(aborting)).object);
    EXPECT_EQ(dxbc.translatorProcess(), 0);
    EXPECT_FALSE(device->createPixelShader(AsBytes(aborting)).object);
    EXPECT_EQ(dxbc.translatorProcess(), 0);
    // Other bytecode still translates and starts a new process, whose pid then serves as the mark
    // for the next check.
    EXPECT_TRUE(device->createPixelShader(AsBytes(test::DxbcTexturePixelShader())).object);
    const pid_t running = dxbc.translatorProcess();
    EXPECT_NE(running, 0);
    EXPECT_FALSE(device->createPixelShader(AsBytes(aborting)).object);
    // Had the bytecode been sent a third time, this process would have aborted and the pid would
    // have changed. The same pid means that the answer came from what was kept.
    EXPECT_EQ(dxbc.translatorProcess(), running);
    // Copied while the backend lives, because `dxbc` refers into it and cannot be asked after the
    // reset below.
    const pid_t deviceTranslator = running;

    // Gone with their owners, reaped.
    translator.reset();
    EXPECT_TRUE(NoChildOfOurs(restarted));
    // The device goes before the backend that made it, and the translator process has to end with
    // them.
    device.reset();
    backend.reset();
    EXPECT_TRUE(NoChildOfOurs(deviceTranslator));
}

// A missing program does not stop the backend or the device from being made. The failure shows
// when bytecode is first used, and the reason carries the path that could not be started.
TEST_F(DxbcTranslationTest, WithoutTheTranslatorBytecodeMakesNothing)
{
    RecordingSetup setup;
    setup.shaderTranslator = "/nonexistent/sorv_shader_translator";
    RecordingBackend alone(setup);
    const auto aloneDevice = alone.createDevice(nullptr, DriverType::Hardware, 0, BytecodeDeviceLevels).object;
    const std::string vertex = test::DxbcSpriteVertexShader();
    EXPECT_FALSE(aloneDevice->createVertexShader(AsBytes(vertex)).object);
    const InputElementDesc element{"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0};
    EXPECT_FALSE(aloneDevice->createInputLayout(std::span(&element, 1), AsBytes(vertex)).object);
    std::string why;
    EXPECT_TRUE(alone.dxbcShaders().translate(AsBytes(vertex), ShaderStage::Vertex, why).empty());
    EXPECT_THAT(why, HasSubstr("/nonexistent/sorv_shader_translator"));
}

TEST_F(DxbcTranslationTest, ABrokenExchangeIsAskedAgainAndKeptOnlyWhenTheSameBytecodeBreaksItTwice)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path folder = fs::temp_directory_path() / ("dxbc-exchange-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Each start is counted; the first `failures` starts end before the
    // greeting, later ones are the translator of this build.
    const auto standIn = [&](int failures)
    {
        const fs::path path = folder / ("translator-" + std::to_string(failures));
        const fs::path starts = folder / ("starts-" + std::to_string(failures));
        // Each start appends one empty line, so the line count is the number of starts so far.
        // With one failure allowed, the first start counts 1 and exits; the second counts 2 and
        // goes on. exec puts the real translator in the shell's place, with the same pid and
        // pipes. The temporary stream closes at the end of the statement, so the script is
        // complete before it runs.
        std::ofstream(path) << "#!/bin/sh\necho >> '" << starts.string() << "'\n"
                            << "[ \"$(wc -l < '" << starts.string() << "')\" -le " << failures << " ] && exit 3\n"
                            << "exec '" << DefaultShaderTranslatorPath() << "'\n";
        fs::permissions(path, fs::perms::owner_all);
        return std::pair{path.string(), starts};
    };
    // Counts the newlines the script has written. An istreambuf_iterator is needed, as an
    // istream_iterator skips white space and would count none.
    const auto startsOf = [](const fs::path& starts)
    {
        std::ifstream file(starts);
        return std::count(std::istreambuf_iterator<char>(file), {}, '\n');
    };
    const std::string bytecode = test::DxbcTexturePixelShader();
    // One request is made for each entry of `translated`, in order; `starts` is how many times the
    // program may have been started after the last.
    struct Case
    {
        int failures;
        std::vector<bool> translated;
        long starts;
    };
    // With one failure the first request breaks, the second starts the program again and succeeds,
    // and the third needs no new start. With two, both starts break and the third request is
    // answered from what was kept, so the count stays at 2.
    const Case cases[] = {
        {1, {false, true, true}, 2},
        {2, {false, false, false}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failures);
        const auto [program, starts] = standIn(c.failures);
        // A new object for each case, so that no kept answer or running process carries over.
        DxbcShaders dxbc(program);
        for (const bool translated : c.translated)
        {
            std::string why;
            // `why` begins empty for each request and must be filled exactly when no code comes
            // back.
            EXPECT_EQ(!dxbc.translate(AsBytes(bytecode), ShaderStage::Pixel, why).empty(), translated) << why;
            EXPECT_EQ(why.empty(), translated) << why;
        }
        EXPECT_EQ(startsOf(starts), c.starts);
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace sorv::platform::gpu
