// The translator's client against stand-ins that fail in each way a
// translator can, and against the translator of this build.
#include "platform/gpu/ShaderTranslator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>

namespace sorv::platform::gpu {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The greeting frame of a translator offering HLSL, as printf writes it.
constexpr const char* Greeting = R"(printf '\036\000\000\000sorv_shader_translator 1 hlsl\n')";

// Compiled by the real translator, so it must stay valid HLSL with an entry point called VS, the
// name HlslRequest asks for.
constexpr std::string_view SpriteVertexShader = R"(
cbuffer vscbSprite : register(b0) { float4 g_transform[2]; };
struct Output { float4 position : SV_Position; float2 tex : TEXCOORD0; };
Output VS(float2 position : POSITION, float2 tex : TEXCOORD0)
{
    Output output;
    output.position = float4(position * g_transform[0].xy + g_transform[0].zw, g_transform[1].zw);
    output.tex = tex;
    return output;
}
)";

constexpr std::string_view SampleIncrement = R"(
Texture2D t : register(t0);
SamplerState s : register(s0);
float4 PS(float4 p : SV_Position, float2 uv : TEXCOORD0) : SV_Target { return t.Sample(s++, uv); }
)";

// The entry point follows the stage, so shader sources used with this request have to name their
// functions VS or PS.
TranslatorRequest HlslRequest(ShaderStage stage)
{
    TranslatorRequest request;
    request.stage = stage;
    request.entryPoint = stage == ShaderStage::Vertex ? "VS" : "PS";
    request.flags = 0x48800;
    request.path = "shader.hlsl";
    return request;
}

// Whether pid is no child of ours any more: ended and reaped.
bool Reaped(pid_t pid)
{
    // With WNOHANG a child still running gives 0, and one that ended but was not collected gives
    // its pid, so both count as not reaped. The pid must not be 0, which waitpid takes as any
    // child in the caller's process group.
    return waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

class ShaderTranslatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep the folders of tests running at the same time
        // apart.
        m_folder = fs::temp_directory_path() / ("translator-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string script(const std::string& name, const std::string& body)
    {
        const fs::path path = m_folder / name;
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before it is made executable and started.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // Waits for the event itself; once giveUp is set, a wait for an answer
    // gives up at once, as the real one does after 30 s.
    ShaderTranslator::Wait waitUnlessGivenUp()
    {
        // The lambda reads giveUp at each call, so a test can change it while the translator
        // exists. It holds a pointer to the fixture and must not outlive it.
        return [this](int fd, short events)
        {
            // Waits for writing are left alone, so the request can still be sent and it is the
            // answer that goes missing.
            if (giveUp && events == POLLIN)
            {
                return false;
            }
            pollfd entry{fd, events, 0};
            return poll(&entry, 1, -1) > 0;
        };
    }

    std::atomic<bool> giveUp = false;

private:
    fs::path m_folder;
};

TEST_F(ShaderTranslatorTest, EachWayATranslatorFailsFailsTheRequestAndLeavesNoChild)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* text;
        bool greets;
        // The wait gives up on the answer (the stand-in would never give one).
        bool givesUp = false;
    };
    // The scripts print frames by hand: \001\000\000\004 is the length 0x04000001, one byte over
    // 64 MiB, and \006 counts "maybe" with its line break. Reading one byte with head holds a
    // script back until a request arrives, so that it fails after the greeting. exec replaces the
    // shell with sleep under the same pid, so ending that process leaves no sleeper behind.
    const Case cases[] = {
        {"ends silently", "exit 3", "the compiler stopped (exit status 3)", false},
        {"crashes", "kill -SEGV $$", "the compiler stopped (signal 11)", false},
        {"crashes after greeting", std::string(Greeting) + "\nhead -c 1 >/dev/null\nkill -SEGV $$",
         "the compiler stopped (signal 11)", true},
        {"answers over 64 MiB", std::string(Greeting) + R"(
head -c 1 >/dev/null
printf '\001\000\000\004code\n'
exec sleep 1000)",
         "over 64 MiB", true},
        {"answers in another tongue", std::string(Greeting) + R"(
head -c 1 >/dev/null
printf '\006\000\000\000maybe\n'
exec sleep 1000)",
         "the compiler's answer is garbled", true},
        {"greets in another tongue", R"(printf '\006\000\000\000hello\n'
exec sleep 1000)",
         "greeting is garbled", false},
        {"never answers", std::string(Greeting) + "\nexec sleep 1000", "did not answer in time", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must be off during the greeting, which is itself waited for as input. It is switched on
        // afterwards for the case that never answers.
        giveUp = false;
        ShaderTranslator translator(script("translator", c.body), waitUnlessGivenUp());
        std::string error;
        EXPECT_EQ(bool(translator.greeting(error)), c.greets) << error;
        // Taken now because pid() is 0 once the request has failed. It may already be 0 here if
        // the greeting failed.
        const pid_t greeted = translator.pid();
        giveUp = c.givesUp;
        const ShaderTranslator::Answer answer = translator.translate(HlslRequest(ShaderStage::Vertex), AsBytes("x"));
        EXPECT_TRUE(answer.code.empty());
        EXPECT_TRUE(answer.broken);
        EXPECT_THAT(answer.text, HasSubstr(c.text));
        EXPECT_EQ(translator.pid(), 0);
        if (greeted != 0)
        {
            EXPECT_TRUE(Reaped(greeted));
        }
    }
}

TEST_F(ShaderTranslatorTest, AProgramThatIsNotThereNamesItsPath)
{
    const std::string missing = (fs::temp_directory_path() / "no such translator").string();
    // No wait function is passed, so this runs with the translator's own.
    ShaderTranslator translator(missing);
    const ShaderTranslator::Answer answer = translator.translate(HlslRequest(ShaderStage::Pixel), AsBytes("x"));
    EXPECT_TRUE(answer.broken);
    EXPECT_THAT(answer.text, HasSubstr(missing));
    EXPECT_EQ(translator.pid(), 0);
}

TEST_F(ShaderTranslatorTest, TheTranslatorOfThisBuildGreetsCompilesAndIsStartedAgainAfterACrash)
{
    // Declared outside the block so that the last process can still be checked after the
    // translator object is gone.
    pid_t first = 0;
    {
        ShaderTranslator translator(DefaultShaderTranslatorPath());
        std::string error;
        const std::optional<TranslatorGreeting> greeting = translator.greeting(error);
        ASSERT_TRUE(greeting) << error;
        EXPECT_EQ(greeting->version, TranslatorVersion);
        EXPECT_TRUE(greeting->offersHlsl());
        first = translator.pid();

        const ShaderTranslator::Answer compiled =
            translator.translate(HlslRequest(ShaderStage::Vertex), AsBytes(SpriteVertexShader));
        ASSERT_FALSE(compiled.code.empty()) << compiled.text;
        EXPECT_TRUE(IsShaderContainer(AsBytes(compiled.code)));
        // The same pid shows that one process served both the greeting and the request.
        EXPECT_EQ(translator.pid(), first);

        // The library dies on this one: that request fails, the next works.
        const ShaderTranslator::Answer crashed =
            translator.translate(HlslRequest(ShaderStage::Pixel), AsBytes(SampleIncrement));
        EXPECT_TRUE(crashed.code.empty());
        EXPECT_TRUE(crashed.broken);
        EXPECT_THAT(crashed.text, HasSubstr("the compiler stopped ("));
        EXPECT_TRUE(Reaped(first));
        EXPECT_FALSE(translator.translate(HlslRequest(ShaderStage::Vertex), AsBytes(SpriteVertexShader)).code.empty());
        // The restarted process has a new pid, which replaces the reaped one for the check after
        // the block.
        first = translator.pid();
        EXPECT_NE(first, 0);
    }
    // Leaving the block destroyed the translator, which must end its child and collect it.
    EXPECT_TRUE(Reaped(first));
}

} // namespace
} // namespace sorv::platform::gpu
