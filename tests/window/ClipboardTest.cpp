// The clipboard component over an in-memory clipboard.
#include "engine/window/Clipboard.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/CClipboard.hpp"
#include "platform/window/FakeClipboard.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::window::ClipboardImage;
using platform::window::FakeClipboard;

namespace {

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine.factories.set<ISorvantClipboard>(
            [this]
            {
                auto fake = std::make_unique<FakeClipboard>();
                // The component takes ownership on the next line, so the pointer is kept first. It
                // is valid only as long as the component lives.
                m_fake = fake.get();
                return new CClipboard(std::move(fake));
            });
        ASSERT_TRUE(m_engine.start());
        SorvantEngine::GetClipboard()->init();
    }

    ISorvantClipboard& clipboard() { return *SorvantEngine::GetClipboard(); }

    test::TestEngine m_engine;
    FakeClipboard* m_fake = nullptr;
};

ClipboardImage OpaqueImage(std::int32_t width, std::int32_t height)
{
    // The width is widened before multiplying, so the byte count is not worked out in 32 bits.
    // Every byte is 7, alpha included; the tests that use this look only at the kind or the size.
    return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 7)};
}

TEST_F(ClipboardTest, TextWinsOverAnImageAndAnImageOverAFileList)
{
    struct Case
    {
        bool text;
        bool image;
        bool files;
        ClipboardContent content;
    };
    for (const Case& c : {
             Case{true, true, true, ClipboardContent::Text},
             Case{true, true, false, ClipboardContent::Text},
             Case{false, true, true, ClipboardContent::Image},
             Case{false, false, true, ClipboardContent::FilePaths},
             Case{false, false, false, ClipboardContent::None},
         })
    {
        // Each offer stands for the clipboard's whole content, and nullopt means that this kind is
        // absent.
        m_fake->offer(c.text ? std::optional<std::string>("text") : std::nullopt,
                      c.image ? std::optional<ClipboardImage>(OpaqueImage(1, 1)) : std::nullopt,
                      c.files ? std::optional<std::vector<std::string>>({"/a"}) : std::nullopt);
        EXPECT_EQ(clipboard().getContentType(), c.content) << c.text << c.image << c.files;
    }
}

TEST_F(ClipboardTest, TextArrivesWholeInUnicode)
{
    // Long, with a line break, a character that takes two UTF-16 units and accented letters, so a
    // cut or a narrowing conversion would show.
    const String text = String(400, u'譜') + u"\r\n😀 ünïcödé";
    clipboard().setText(text);
    EXPECT_EQ(clipboard().getText(), text);
    EXPECT_EQ(Clipboard::GetText(), text);
    clipboard().clear();
    // A cleared clipboard reads as an empty text, not as an error.
    EXPECT_EQ(clipboard().getText(), u"");
    EXPECT_EQ(clipboard().getContentType(), ClipboardContent::None);
}

TEST_F(ClipboardTest, AChangeIsReportedOnce)
{
    EXPECT_FALSE(clipboard().hasChanged()) << "nothing changed since the start";
    m_fake->offer("from another program", std::nullopt, std::nullopt);
    EXPECT_TRUE(clipboard().hasChanged());
    // Asking uses the change up, so a second question without a new change answers no.
    EXPECT_FALSE(clipboard().hasChanged());
    clipboard().setText(u"ours");
    // The program's own text counts as a change too, not only one from outside.
    EXPECT_TRUE(clipboard().hasChanged());
    EXPECT_FALSE(clipboard().hasChanged());
}

TEST_F(ClipboardTest, AnImageComesBackWithItsColoursAndOpaque)
{
    Image image(4, 2);
    for (uint32 y = 0; y < 2; ++y)
    {
        for (uint32 x = 0; x < 4; ++x)
        {
            // The colours differ from pixel to pixel, so swapped channels, rows or columns show.
            // Pixel (3, 1) is (180, 100, 170, 90) and must return as (180, 100, 170, 255); column
            // 0 has alpha 0 and must still keep its colour.
            image[y][x] = Color(uint8(x * 60), uint8(y * 100), uint8(200 - x * 10), uint8(x * 30));
        }
    }
    clipboard().setImage(image);
    EXPECT_EQ(clipboard().getContentType(), ClipboardContent::Image);
    const Image back = clipboard().getImage();
    // ASSERT, because the loops below index by these sizes.
    ASSERT_EQ(back.width(), 4u);
    ASSERT_EQ(back.height(), 2u);
    for (uint32 y = 0; y < 2; ++y)
    {
        for (uint32 x = 0; x < 4; ++x)
        {
            const Color c = image[y][x];
            EXPECT_EQ(back[y][x], Color(c.r, c.g, c.b, 255)) << x << "," << y;
        }
    }
}

TEST_F(ClipboardTest, AnImageWiderThan8192IsEmpty)
{
    m_fake->offer(std::nullopt, OpaqueImage(8193, 1), std::nullopt);
    EXPECT_TRUE(clipboard().getImage().isEmpty());
    // The limit itself is allowed: 8192 passes where 8193 gives an empty image.
    m_fake->offer(std::nullopt, OpaqueImage(8192, 1), std::nullopt);
    EXPECT_EQ(clipboard().getImage().width(), 8192u);
    m_fake->offer("text only", std::nullopt, std::nullopt);
    // With no image on offer the answer is the same empty image as for one that is too wide.
    EXPECT_TRUE(clipboard().getImage().isEmpty());
}

TEST_F(ClipboardTest, FileListsArriveAsAbsolutePathsOfAnyLength)
{
    // One folder name alone is 300 characters, more than common file systems allow, so the path
    // can only pass if it need not exist.
    const std::string deep = "/tmp/" + std::string(300, 'f') + "/譜面.txt";
    m_fake->offer(std::nullopt, std::nullopt, std::vector<std::string>{"charts/a.txt", deep, "/tmp/x/../y"});
    EXPECT_EQ(clipboard().getContentType(), ClipboardContent::FilePaths);
    const Array<FilePath> paths = clipboard().getFilePaths();
    ASSERT_EQ(paths.size(), 3u);
    // A relative entry is completed just as FullPath does it, and in the last entry "x/.." cancels
    // out.
    EXPECT_EQ(paths[0], FileSystem::FullPath(u"charts/a.txt"));
    EXPECT_EQ(paths[1], FromUTF8(deep));
    EXPECT_EQ(paths[2], u"/tmp/y");
}

} // namespace
