// The media module opened on first use, beside the library's code linked
// into this program.
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/media/CMF.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "engine/media/VideoWriterMF.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "platform/media/OnDemandMediaService.hpp"
#include "platform/system/OwnModule.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace sorv {
namespace {

using platform::media::MediaService;
using test::MakeToneFile;
using test::MediaBytes;

// Checks that a media service which opens its module on first use behaves like the one linked into
// the program. MemoryInput feeds encoded bytes to a service and DecodeWith collects the samples,
// so that results from both can be compared directly. Another test runs in a child process, where
// a log sink is set before the module is mapped and must still receive lines, which pass through
// mutex-guarded globals. The last test names a module that does not exist and expects each call to
// fail without output, with the reason logged once.
class MemoryInput final : public platform::media::ByteInput
{
public:
    explicit MemoryInput(const MediaBytes& bytes) : m_bytes(bytes) {}
    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }
    std::int64_t position() override { return m_position; }
    bool seek(std::int64_t position) override
    {
        // The size itself is allowed, as the position at the end. A refused seek leaves the old
        // position in place.
        if (position < 0 || position > size())
        {
            return false;
        }
        m_position = position;
        return true;
    }
    std::int64_t read(void* buffer, std::int64_t count) override
    {
        // Limited to what is left: with 10 bytes, position 8 and a count of 4, it gives 2, and at
        // the end 0. The checks in seek keep the difference from going negative.
        const std::int64_t taken = std::min(count, size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(taken));
        m_position += taken;
        return taken;
    }

private:
    // A reference, not a copy: the bytes must outlive the input, so a temporary must not be
    // passed.
    const MediaBytes& m_bytes;
    std::int64_t m_position = 0;
};

struct Decoded
{
    platform::media::DecodeResult result;
    std::vector<std::int16_t> stereo;
};

Decoded DecodeWith(const MediaService& service, const MediaBytes& bytes)
{
    Decoded decoded;
    MemoryInput input(bytes);
    decoded.result = service.decodeAudio(input, 8000, 192000,
                                         [&](const std::int16_t* stereo, std::size_t frames)
                                         {
                                             // Samples are interleaved in pairs, so 3 frames
                                             // append 6 values. Appending lets the service deliver
                                             // the sound in as many blocks as it likes.
                                             decoded.stereo.insert(decoded.stereo.end(), stereo, stereo + 2 * frames);
                                             return true;
                                         });
    return decoded;
}

TEST(OnDemandMedia, ForwardsEachCallToTheModule)
{
    const MediaService& linked = platform::media::LinkedMediaService();
    const MediaService& onDemand = platform::media::ModuleMediaService();

    const MediaBytes mono = MakeToneFile({"aac", "ipod", 1, 22050, 0.5, 64000, {}});
    ASSERT_FALSE(mono.empty());
    const Decoded direct = DecodeWith(linked, mono);
    const Decoded forwarded = DecodeWith(onDemand, mono);
    // Established first, because two services failing in the same way would satisfy the equalities
    // below.
    ASSERT_EQ(direct.result.status, platform::media::DecodeStatus::Decoded);
    EXPECT_EQ(forwarded.result.status, direct.result.status);
    EXPECT_EQ(forwarded.result.rate, direct.result.rate);
    EXPECT_EQ(forwarded.stereo, direct.stereo);

    // The module's encoder writes the same bytes as the linked one.
    const test::ToneFile tagged{"libmp3lame", "mp3", 2, 44100, 0.5, 128000, {{"title", "Tune"}, {"track", "3"}}};
    const MediaBytes bytes = MakeToneFile(tagged);
    ASSERT_FALSE(bytes.empty());
    // The same settings go through the module's encoder, and the whole files are compared, tags
    // included.
    EXPECT_EQ(MakeToneFile(tagged, onDemand), bytes);
    MemoryInput input(bytes);
    const auto tags = onDemand.readTags(input);
    ASSERT_TRUE(tags.has_value());
    EXPECT_EQ(tags->title, "Tune");
    EXPECT_EQ(tags->track, "3");
    EXPECT_GT(tags->durationMs, 0);

    // The answers are compared with those of the linked library rather than with fixed values, so
    // the test does not depend on which encoders it has. The last name checks that a negative
    // answer is forwarded too.
    for (const char* encoder : {"aac", "wmav2", "no-such-encoder"})
    {
        SCOPED_TRACE(encoder);
        const platform::media::EncoderInfo expected = linked.queryEncoder(encoder);
        const platform::media::EncoderInfo answer = onDemand.queryEncoder(encoder);
        EXPECT_EQ(answer.found, expected.found);
        EXPECT_EQ(answer.sampleFormats, expected.sampleFormats);
        EXPECT_EQ(answer.rates, expected.rates);
    }
    EXPECT_TRUE(onDemand.hasMuxer("ipod"));
    EXPECT_FALSE(onDemand.hasMuxer("no-such-muxer"));
}

// RecordLine receives nothing but the text, so its lines have to live in globals. The mutex lets
// lines arrive from any thread.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void RecordLine(const char* line)
{
    std::lock_guard lock(g_linesMutex);
    // Stores a copy, so the text need not outlive the call.
    g_lines.emplace_back(line);
}

bool MediaModuleMapped()
{
    // With a slash in the name, dlopen looks at this very path and does not search the library
    // folders.
    const std::string path = platform::OwnModuleFolder() + "/" + platform::media::MediaModuleFile;
    // RTLD_NOLOAD only looks; the count it adds is never dropped, as the
    // loader never closes the module either.
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

// In a process of its own: the sink is routed, the module stays unmapped
// until a decode needs it, and then gets the library's lines.
bool SinkWaitsForTheModule()
{
    const MediaService& onDemand = platform::media::ModuleMediaService();
    onDemand.routeLog(RecordLine);
    // Has to be asked before any decode through the service, since that is what opens the module.
    if (MediaModuleMapped())
    {
        std::fputs("routing the log opened the module\n", stderr);
        return false;
    }
    // Without its index at the end, the container is refused with a line of
    // the library's.
    MediaBytes cut = MakeToneFile({"aac", "ipod", 2, 44100, 1.0, 128000, {}});
    cut.resize(cut.size() / 2);
    // The order matters: the decode runs first, and only then is the module expected to be mapped.
    if (DecodeWith(onDemand, cut).result.status == platform::media::DecodeStatus::Decoded || !MediaModuleMapped())
    {
        std::fputs("the cut file decoded, or the module is not mapped\n", stderr);
        return false;
    }
    std::lock_guard lock(g_linesMutex);
    if (g_lines.empty())
    {
        std::fputs("the sink got no line\n", stderr);
        return false;
    }
    return true;
}

TEST(OnDemandMediaDeathTest, SinkGivenBeforeTheModuleOpensGetsTheLibraryLines)
{
    // In this style the child runs the test program afresh instead of continuing a fork, so a
    // module opened by an earlier test is not already mapped there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The result has to leave the child as an exit code, 0 for success. The reasons printed to
    // stderr tell the failures apart.
    EXPECT_EXIT(std::exit(SinkWaitsForTheModule() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// A named array, because a string literal cannot be a template argument itself.
constexpr char MissingModule[] = "libsorv_no_such_media.so";

TEST(OnDemandMedia, MissingModuleFailsEveryCallAndSaysWhyOnce)
{
    const MediaService& missing = platform::media::OnDemandMediaService<MissingModule>();
    // Captures from before the first call, so the single reason is counted whichever call triggers
    // it.
    test::LogCapture log;
    CMF media(missing);
    // Starting the component succeeds without the module; the failure shows only when media work
    // is asked for.
    ASSERT_TRUE(media.init());

    // A valid file, so the refusals below come from the missing module and not from the bytes.
    const MediaBytes bytes = MakeToneFile({"aac", "ipod", 2, 44100, 0.5, 128000, {}});
    ASSERT_FALSE(bytes.empty());
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    EXPECT_TRUE(media.decode(reader).isEmpty());
    const auto folder = test::NewScratchFolder();
    test::WriteMediaFile(folder / "song.m4a", bytes);
    EXPECT_FALSE(media.getProperty(test::PathText(folder / "song.m4a")).hasValue());
    EXPECT_FALSE(media.isSupported(AudioFormat::AAC));
    EXPECT_FALSE(media.save(test::PathText(folder / "out.m4a"), Wave(100), AudioFormat::AAC, 2, 10));
    // A failed save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.m4a"));

    const Decoded decoded = DecodeWith(missing, bytes);
    EXPECT_NE(decoded.result.status, platform::media::DecodeStatus::Decoded);
    EXPECT_TRUE(decoded.stereo.empty());
    MemoryInput input(bytes);
    EXPECT_FALSE(missing.readTags(input).has_value());
    EXPECT_FALSE(missing.queryEncoder("aac").found);
    EXPECT_FALSE(missing.hasMuxer("ipod"));
    // 100 frames of two channels, matching the 100 and 2 given to encodeAudio.
    const std::int16_t silence[200] = {};
    MemoryWriter writer;
    WriterOutput output(writer);
    platform::media::EncodeSettings settings;
    settings.encoder = "aac";
    settings.muxer = "ipod";
    EXPECT_EQ(missing.encodeAudio({silence, 100, 2, 44100}, settings, output),
              platform::media::EncodeStatus::NoEncoder);
    EXPECT_EQ(writer.size(), 0);
    EXPECT_FALSE(missing.startUp());
    {
        // A capture of its own, so that exactly the video writer's lines are counted: its one
        // Fail, with no second mention of the missing module.
        test::LogCapture writerLog;
        VideoWriterMF video(&missing);
        EXPECT_FALSE(video.open(test::PathText(folder / "clip.mp4"), {32, 32}, 7, 1, 30));
        const auto written = writerLog.lines();
        // Fatal, since the next lines index the first element.
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].text, u"failed: MFStartup()");
        EXPECT_EQ(written[0].level, LogLevel::Fail);
        EXPECT_FALSE(std::filesystem::exists(folder / "clip.mp4"));
    }

    const auto lines = log.lines();
    const auto reasons =
        std::count_if(lines.begin(), lines.end(),
                      [](const test::LoggedLine& line)
                      { return line.level == LogLevel::Warning && line.text.includes(u"libsorv_no_such_media.so"); });
    // Taken after all the calls above, so a reason logged per call would give more than 1.
    EXPECT_EQ(reasons, 1);
    // The component's own lines stay as they were.
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"fail: MFCreateSourceReaderFromByteStream"));
}

} // namespace
} // namespace sorv
