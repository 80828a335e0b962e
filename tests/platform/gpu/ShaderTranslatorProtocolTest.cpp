/*
 * Pins the byte format spoken between the engine and the shader translator process. A frame is a
 * four-byte length, lowest byte first, followed by a header line and an optional body; the length
 * counts the header line, its line break and the body. TranslatorFrameReader collects bytes as
 * they arrive and gives back whole messages. On top of that, RequestHeader and ParseRequestHeader
 * convert a request to and from its header line, and GreetingHeader and ParseGreeting do the same
 * for the greeting.
 */
#include "platform/gpu/ShaderTranslatorProtocol.hpp"

#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

TEST(ShaderTranslatorProtocolTest, FramesComeOffWholeHoweverTheBytesArrive)
{
    // The body holds a zero byte and a line break, so its length is given explicitly; built from
    // the literal alone, the string would end after "SVSH". Neither byte may end the body early,
    // because the frame's length decides that.
    const std::string frames = EncodeTranslatorFrame({"code", std::string("SVSH\0x\n", 7)}) +
                               EncodeTranslatorFrame({"failure", "ERROR: a.hlsl:4: ';' : Expected"});
    TranslatorFrameReader reader;
    TranslatorMessage message;
    std::vector<TranslatorMessage> taken;
    // A byte at a time: every cut falls somewhere.
    for (const char byte : frames)
    {
        reader.append({&byte, 1});
        // Drained after every byte, since one append can complete a frame. The loop ends at
        // NeedMore, and calling next that early must not lose the bytes gathered so far.
        while (reader.next(message) == TranslatorFrameReader::State::Frame)
        {
            taken.push_back(message);
        }
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].header, "code");
    EXPECT_EQ(taken[0].body, std::string("SVSH\0x\n", 7));
    EXPECT_EQ(taken[1].header, "failure");
    EXPECT_EQ(reader.next(message), TranslatorFrameReader::State::NeedMore);
}

TEST(ShaderTranslatorProtocolTest, ALengthOverTheLimitOrAFrameWithoutAHeaderLineIsGarbage)
{
    const auto lengthOf = [](std::uint32_t length)
    {
        std::string bytes;
        for (int byte = 0; byte < 4; ++byte)
        {
            bytes.push_back(static_cast<char>((length >> (8 * byte)) & 0xFF));
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        TranslatorFrameReader::State state;
    };
    // An oversized length is refused from the four length bytes, without waiting for a body that
    // large, while a length of exactly the limit is still accepted and waits. The last two cases
    // have all their bytes but no line break within the counted length, so more input could not
    // mend them.
    const Case cases[] = {
        {"over 64 MiB", lengthOf(MaxTranslatorFrame + 1) + "code\n", TranslatorFrameReader::State::Garbage},
        {"64 MiB, not all there yet", lengthOf(MaxTranslatorFrame) + "code\n", TranslatorFrameReader::State::NeedMore},
        {"no line break", lengthOf(4) + "code", TranslatorFrameReader::State::Garbage},
        {"empty", lengthOf(0), TranslatorFrameReader::State::Garbage},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TranslatorFrameReader reader;
        reader.append(c.bytes);
        TranslatorMessage message;
        EXPECT_EQ(reader.next(message), c.state);
    }
}

TEST(ShaderTranslatorProtocolTest, RequestsSayTheirStageEntryFlagsAndWholePath)
{
    TranslatorRequest hlsl;
    hlsl.stage = ShaderStage::Pixel;
    hlsl.entryPoint = "PS";
    hlsl.flags = 0x48800;
    // The double space is deliberate: the path is the last field and runs to the end of the line,
    // so its spaces must come back untouched.
    hlsl.path = "my shaders/a  b.hlsl";
    const std::optional<std::string> header = RequestHeader(hlsl);
    ASSERT_TRUE(header);
    // Flags travel in decimal: 0x48800 is 262144 + 34816 = 296960.
    EXPECT_EQ(*header, "hlsl pixel PS 296960 my shaders/a  b.hlsl");
    const std::optional<TranslatorRequest> parsed = ParseRequestHeader(*header);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, TranslatorRequest::Kind::Hlsl);
    EXPECT_EQ(parsed->stage, ShaderStage::Pixel);
    EXPECT_EQ(parsed->entryPoint, "PS");
    EXPECT_EQ(parsed->flags, 0x48800u);
    EXPECT_EQ(parsed->path, hlsl.path);

    TranslatorRequest dxbc;
    dxbc.kind = TranslatorRequest::Kind::Dxbc;
    // A Dxbc request carries just its kind and stage. The stage was left at its default, which is
    // Vertex.
    const std::optional<TranslatorRequest> parsedDxbc = ParseRequestHeader(*RequestHeader(dxbc));
    ASSERT_TRUE(parsedDxbc);
    EXPECT_EQ(parsedDxbc->kind, TranslatorRequest::Kind::Dxbc);
    EXPECT_EQ(parsedDxbc->stage, ShaderStage::Vertex);

    // What a header line cannot carry is refused before it is sent.
    for (const auto& [entry, path] : {std::pair{"", "a.hlsl"}, {"V S", "a.hlsl"}, {"VS", "a\nb.hlsl"}})
    {
        TranslatorRequest request = hlsl;
        request.entryPoint = entry;
        request.path = path;
        EXPECT_FALSE(RequestHeader(request)) << entry << " " << path;
    }
    // In turn: a number with trailing letters, an unknown stage, no path, no stage, a word too
    // many and an unknown kind.
    for (const char* header : {"hlsl pixel PS 12x a.hlsl", "hlsl geometry PS 0 a.hlsl", "hlsl pixel PS 0", "dxbc",
                               "dxbc pixel extra", "glsl pixel"})
    {
        EXPECT_FALSE(ParseRequestHeader(header)) << header;
    }
}

TEST(ShaderTranslatorProtocolTest, TheGreetingNamesTheTranslatorItsVersionAndOffers)
{
    const std::optional<TranslatorGreeting> greeting = ParseGreeting(GreetingHeader({"hlsl"}));
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->version, TranslatorVersion);
    EXPECT_TRUE(greeting->offersHlsl());
    EXPECT_FALSE(greeting->offersDxbc());
    // This line is well formed apart from the program's name, so the name itself is checked. The
    // next one has the right name but no version.
    EXPECT_FALSE(ParseGreeting("another_program 1 hlsl"));
    EXPECT_FALSE(ParseGreeting("sorv_shader_translator"));
}

} // namespace
} // namespace sorv::platform::gpu
