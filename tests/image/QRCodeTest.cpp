// QR codes made by libqrencode and read back by zbar through the component.
#include "engine/image/CQR.hpp"
#include "platform/qr/QREncoderLibrary.hpp"
#include "platform/qr/QRSymbolFacts.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sorv {
namespace {

// The level as the format word numbers it.
int32 FormatLevel(QRErrorCorrection level)
{
    // The numbers do not follow the strength of the correction: from L to H they run 1, 0, 3, 2.
    // The decoder reports them in this form, so the enum's own value cannot be compared with it.
    switch (level)
    {
    case QRErrorCorrection::L:
        return 1;
    case QRErrorCorrection::M:
        return 0;
    case QRErrorCorrection::Q:
        return 3;
    case QRErrorCorrection::H:
        return 2;
    }
    return -1;
}

// The code on a larger white picture at an offset, turned a quarter to the
// right when asked.
Image Placed(const Image& code, uint32 left, uint32 top, bool turned)
{
    // A code is square, so its width serves for both directions. The margins on all sides also
    // give the reader the white border that the code itself lacks.
    const uint32 n = code.width();
    Image picture(n + 2 * left, n + 2 * top, Color(255, 255, 255));
    for (uint32 y = 0; y < n; ++y)
    {
        for (uint32 x = 0; x < n; ++x)
        {
            // A quarter turn to the right sends row y to column n - 1 - y and column x to row x.
            // With n = 21 the top-left module (0, 0) lands in column 20 of row 0.
            const uint32 tx = turned ? n - 1 - y : x;
            const uint32 ty = turned ? x : y;
            picture[top + ty][left + tx] = code[y][x];
        }
    }
    return picture;
}

TEST(QRCode, ModesCheckTheirCharacters)
{
    CQR qr;
    // Alphanumeric mode has no lower-case letters, so abc is stored as ABC instead of being
    // refused. The empty version leaves the choice to the encoder.
    const Image abc = qr.encodeText(u"abc", QRMode::Alphanumeric, QRErrorCorrection::M, {});
    QRContent content;
    ASSERT_TRUE(qr.decode(abc, content));
    EXPECT_EQ(content.text, u"ABC");
    EXPECT_EQ(content.mode, 1);

    // A letter among digits and the @ sign have no place in these modes, and the text is refused
    // instead of moving to a wider mode.
    EXPECT_TRUE(qr.encodeText(u"12a", QRMode::Numeric, QRErrorCorrection::M, {}).isEmpty());
    EXPECT_TRUE(qr.encodeText(u"a@b", QRMode::Alphanumeric, QRErrorCorrection::M, {}).isEmpty());
    EXPECT_TRUE(qr.encodeText(u"abc", QRMode::Unsupported, QRErrorCorrection::M, {}).isEmpty());
    EXPECT_TRUE(qr.encodeText(u"", QRMode::Byte, QRErrorCorrection::M, {}).isEmpty());
    EXPECT_FALSE(qr.minimumVersion(u"", QRMode::Byte, QRErrorCorrection::L).hasValue());
    EXPECT_EQ(qr.minimumVersion(u"12345", QRMode::Numeric, QRErrorCorrection::L).value(), 1);
    // At level H version 4 holds 82 digits and version 5 holds 106, so 100 digits need version 5.
    EXPECT_EQ(qr.minimumVersion(std::u16string(100, u'7'), QRMode::Numeric, QRErrorCorrection::H).value(), 5);
}

TEST(QRCode, VersionOneIsTwentyOneModulesOfBlackAndWhite)
{
    CQR qr;
    // Version 1 has 17 + 4 * 1 = 21 modules a side, drawn at one pixel each.
    const Image code = qr.encodeText(u"HELLO", QRMode::Alphanumeric, QRErrorCorrection::L, 1);
    ASSERT_EQ(code.width(), 21u);
    ASSERT_EQ(code.height(), 21u);
    int black = 0;
    for (const Color& pixel : code)
    {
        ASSERT_TRUE(pixel == Color(0, 0, 0) || pixel == Color(255, 255, 255));
        black += pixel == Color(0, 0, 0) ? 1 : 0;
    }
    // The symbol's own edge, no quiet zone: the finders reach the corners.
    EXPECT_EQ(code[0][0], Color(0, 0, 0));
    // Row 20 is the bottom-left and column 20 the top-right corner. The fourth corner has no
    // finder, so nothing is expected there.
    EXPECT_EQ(code[20][0], Color(0, 0, 0));
    EXPECT_EQ(code[0][20], Color(0, 0, 0));
    EXPECT_GT(black, 100);
}

TEST(QRCode, TextsReadBackOverModeLevelAndVersion)
{
    struct Text
    {
        QRMode mode;
        std::u16string text;
    };
    const Text texts[] = {
        {QRMode::Numeric, u"0123456789"},
        {QRMode::Alphanumeric, u"HELLO WORLD 42"},
        {QRMode::Byte, u"h\u00e9llo w\u00f6rld \u00fc"},
        {QRMode::Kanji, u"\u6f22\u5b57\u30c6\u30b9\u30c8"},
        // A numeric segment first: the mode is the highest segment's.
        {QRMode::Byte, u"12345678901234567890\u00e9t\u00e9"},
        {QRMode::Kanji, u"1234567890123\u6f22\u5b57"},
    };
    const QRErrorCorrection levels[] = {QRErrorCorrection::L, QRErrorCorrection::M, QRErrorCorrection::Q,
                                        QRErrorCorrection::H};
    // An empty version means the smallest that fits. Version 2 makes some texts grow: the third
    // one takes 16 bytes in UTF-8, while version 2 holds 14 at level H.
    const Optional<int32> versions[] = {{}, 2, 7, 20, 40};
    CQR qr;
    for (const Text& t : texts)
    {
        for (const QRErrorCorrection level : levels)
        {
            for (const Optional<int32>& version : versions)
            {
                const String text(t.text);
                const std::string trace = ToUTF8(text) + " level " + std::to_string(int(level)) + " version " +
                                          std::to_string(version.hasValue() ? version.value() : 0);
                const Image code = qr.encodeText(text, t.mode, level, version);
                ASSERT_FALSE(code.isEmpty()) << trace;
                QRContent content;
                ASSERT_TRUE(qr.decode(code, content)) << trace;
                EXPECT_EQ(content.text, text) << trace;
                // Kanji mode is defined over Shift JIS, so its raw payload is compared with the
                // ANSI bytes; the other modes carry UTF-8. The decoded text above must be the same
                // Unicode text either way.
                const std::string bytes = t.mode == QRMode::Kanji ? ToANSI(text) : ToUTF8(text);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.data.data()), content.data.size()), bytes)
                    << trace;
                // A version too small for the text grows to the smallest that holds it.
                const int32 expectedVersion =
                    std::max(version.hasValue() ? version.value() : 0, qr.minimumVersion(text, t.mode, level).value());
                EXPECT_EQ(content.version, expectedVersion) << trace;
                // Each version adds four modules a side: 7 gives 45 and 40 gives 177.
                EXPECT_EQ(int32(code.width()), 17 + 4 * expectedVersion) << trace;
                EXPECT_EQ(content.errorCorrection, FormatLevel(level)) << trace;
                // For the mixed texts a result taken from the first segment would be the numeric
                // one, so these entries separate the two rules.
                EXPECT_EQ(content.mode, int32(t.mode)) << trace;
            }
        }
    }
}

TEST(QRCode, BytesReadBackAsTheyAre)
{
    std::vector<uint8> bytes;
    for (int i = 0; i < 300; ++i)
    {
        // 37 is odd, so the first 256 steps pass through each byte value once, zero included. A
        // payload handled as a C string would stop at the first byte, which is 0.
        bytes.push_back(static_cast<uint8>(i * 37));
    }
    CQR qr;
    // At level L version 10 holds 271 bytes and version 11 holds 321, so 300 bytes need version
    // 11.
    EXPECT_EQ(qr.minimumVersionForData(bytes.data(), bytes.size(), QRErrorCorrection::L).value(), 11);
    const Image code = qr.encodeData(bytes.data(), bytes.size(), QRErrorCorrection::L, {});
    QRContent content;
    ASSERT_TRUE(qr.decode(code, content));
    ASSERT_EQ(content.data.size(), int64(bytes.size()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.data.data()));
    EXPECT_EQ(content.mode, 2);
    EXPECT_EQ(content.version, 11);
    EXPECT_TRUE(qr.encodeData(bytes.data(), 0, QRErrorCorrection::L, {}).isEmpty());
}

TEST(QRCode, CornersAreTheSymbolsTopLeftBottomLeftBottomRightTopRight)
{
    CQR qr;
    // The version is fixed so that the side is 21 and the corners below can be written as plain
    // numbers.
    const Image code = qr.encodeText(u"CORNERS", QRMode::Alphanumeric, QRErrorCorrection::M, 1);
    ASSERT_EQ(code.width(), 21u);
    struct Case
    {
        bool turned;
        std::array<Vec2, 4> corners;
    };
    // At (30, 20); turned a quarter right, the symbol's top-left lies at the
    // picture's top-right.
    const Case cases[] = {
        {false, {Vec2(30, 20), Vec2(30, 41), Vec2(51, 41), Vec2(51, 20)}},
        {true, {Vec2(51, 20), Vec2(30, 20), Vec2(30, 41), Vec2(51, 41)}},
    };
    for (const Case& c : cases)
    {
        QRContent content;
        ASSERT_TRUE(qr.decode(Placed(code, 30, 20, c.turned), content)) << c.turned;
        EXPECT_EQ(content.text, u"CORNERS");
        for (std::size_t i = 0; i < 4; ++i)
        {
            // One pixel of tolerance is one module here. A wrong corner order would miss by 21.
            EXPECT_NEAR(content.corners[i].x, c.corners[i].x, 1.0) << c.turned << " corner " << i;
            EXPECT_NEAR(content.corners[i].y, c.corners[i].y, 1.0) << c.turned << " corner " << i;
        }
        EXPECT_EQ(content.version, 1) << c.turned;
    }
}

TEST(QRCode, NoCodeReadsNothing)
{
    CQR qr;
    QRContent content;
    EXPECT_FALSE(qr.decode(Image(), content));
    // A picture with pixels but no code has to fail in the same way as an empty one.
    EXPECT_FALSE(qr.decode(Image(64, 64, Color(255, 255, 255)), content));
}

TEST(QRCode, AMissingLibraryIsLoggedOnceAndEncodesNothing)
{
    test::LogCapture log;
    // Both library names lead nowhere. The two are loaded separately, so encoding reports only the
    // first name and decoding only the second.
    CQR qr("libsorv-no-such-qrencode.so.4", "libsorv-no-such-zbar.so.0");
    EXPECT_TRUE(qr.encodeText(u"ABC", QRMode::Alphanumeric, QRErrorCorrection::L, {}).isEmpty());
    EXPECT_TRUE(qr.encodeText(u"abc", QRMode::Byte, QRErrorCorrection::L, {}).isEmpty());
    const uint8 byte = 1;
    EXPECT_TRUE(qr.encodeData(&byte, 1, QRErrorCorrection::L, {}).isEmpty());
    EXPECT_FALSE(qr.minimumVersion(u"1", QRMode::Numeric, QRErrorCorrection::L).hasValue());
    EXPECT_FALSE(qr.minimumVersionForData(&byte, 1, QRErrorCorrection::L).hasValue());
    // Five calls through different entry points share one attempt to load, and so one line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, u"libsorv-no-such-qrencode.so.4 のロードに失敗しました。");

    QRContent content;
    // The image is not empty, so decoding has a reason to reach for its library. The second call
    // must not add a line.
    EXPECT_FALSE(qr.decode(Image(8, 8), content));
    EXPECT_FALSE(qr.decode(Image(8, 8), content));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].text, u"libsorv-no-such-zbar.so.0 のロードに失敗しました。");
}

TEST(QRSymbolFacts, WhatCannotBeReadStaysUnreadable)
{
    using platform::qr::QRCorner;
    // A white picture: even the well-placed corners of the first case enclose no symbol.
    const std::vector<uint8> blank(64 * 64, 255);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::array<QRCorner, 4> square{QRCorner{0, 0}, QRCorner{0, 63}, QRCorner{63, 63}, QRCorner{63, 0}};
    // Besides the plain square: a coordinate that is not a number, four corners in one point,
    // which enclose no area, and coordinates far beyond the range of an integer. None of them may
    // lead to a read outside the 64 x 64 pixels.
    const std::array<QRCorner, 4> cases[] = {
        square,
        {QRCorner{nan, 0}, QRCorner{0, 63}, QRCorner{63, 63}, QRCorner{63, 0}},
        {QRCorner{5, 5}, QRCorner{5, 5}, QRCorner{5, 5}, QRCorner{5, 5}},
        {QRCorner{-1e300, 0}, QRCorner{0, 1e300}, QRCorner{63, 63}, QRCorner{63, 0}},
    };
    for (const auto& corners : cases)
    {
        const platform::qr::QRSymbolFacts facts =
            platform::qr::ReadQRSymbolFacts(blank.data(), 64, 64, corners, "12345");
        // Version 0, level -1 and mode 4 are the values for a symbol that could not be read.
        EXPECT_EQ(facts.version, 0);
        EXPECT_EQ(facts.level, -1);
        EXPECT_EQ(facts.mode, 4);
    }
    // Without pixels the size given must not be relied on, even with usable corners.
    EXPECT_EQ(platform::qr::ReadQRSymbolFacts(nullptr, 64, 64, square, "").version, 0);
}

// Every version and level, so that each row of the block table is read:
// the segments give back the payload only when their codewords are taken
// from the right modules and blocks.
TEST(QRSymbolFacts, TheModeIsTheHighestSegmentsWhenTheyGiveBackThePayload)
{
    using platform::qr::QRCorner;
    // Uses the encoder library directly, because the test needs the modules and the version that
    // was really used.
    const platform::qr::QREncoderLibrary encoder("libqrencode.so.4");
    ASSERT_TRUE(encoder.isAvailable());
    // Twenty digits followed by five bytes of UTF-8. The digits form a numeric segment, mode 0,
    // and the rest a byte segment, mode 2, so the highest differs from the first.
    const std::string text = "12345678901234567890\xc3\xa9t\xc3\xa9";
    constexpr int Margin = 4;
    for (int version = 1; version <= 40; ++version)
    {
        for (int level = 0; level < 4; ++level)
        {
            SCOPED_TRACE("version " + std::to_string(version) + " level " + std::to_string(level));
            const auto modules = encoder.encodeString(text, version, level, platform::qr::EncodeMode::Byte);
            ASSERT_TRUE(modules.has_value());
            const int n = modules->width;
            const int side = n + 2 * Margin;
            std::vector<uint8> grey(std::size_t(side) * side, 255);
            for (int y = 0; y < n; ++y)
            {
                for (int x = 0; x < n; ++x)
                {
                    // One pixel per module, shifted by the margin on both axes. The modules lie
                    // row by row, so module (x, y) is entry y * n + x.
                    grey[std::size_t(y + Margin) * side + x + Margin] = modules->dark[std::size_t(y * n + x)] ? 0 : 255;
                }
            }
            // Corners lie on the outer edges of the symbol: for version 1 they are at 4 and 4 + 21
            // = 25.
            const double near = Margin;
            const double far = Margin + n;
            const std::array<QRCorner, 4> corners{QRCorner{near, near}, QRCorner{near, far}, QRCorner{far, far},
                                                  QRCorner{far, near}};
            const platform::qr::QRSymbolFacts facts =
                platform::qr::ReadQRSymbolFacts(grey.data(), side, side, corners, text);
            // Compared with the version the encoder reports and not with the loop's, since the
            // smallest versions cannot hold the text at each level and the encoder moves up.
            EXPECT_EQ(facts.version, modules->version) << "a version given is the least";
            EXPECT_EQ(facts.mode, 2);
            // Bytes the segments do not give back: the first segment's mode.
            EXPECT_EQ(platform::qr::ReadQRSymbolFacts(grey.data(), side, side, corners, "12345678901234567890").mode,
                      0);
        }
    }
}

} // namespace
} // namespace sorv
