/*
 * Follows text through files in both directions: DetectTextEncoding picks an encoding from a mark
 * or from a scan of the bytes, TextReader turns bytes into lines, and TextWriter turns text into
 * bytes. Many tests put exact bytes into a scratch folder, run one class over them and compare the
 * outcome; two send text through both classes. Writers are closed before their finished output is
 * compared, and the results of flush() and close() are how a failed write reaches the caller.
 */
#include "engine/core/ByteArray.hpp"
#include "engine/core/TextEncoding.hpp"
#include "engine/core/TextReader.hpp"
#include "engine/core/TextWriter.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Spells out each unit as two bytes without a mark; callers put FF FE or FE FF in front. U+3042
// gives 42 30 in little endian and 30 42 in big endian. Shifting keeps the result independent of
// the machine's own byte order.
std::string UTF16(StringView text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text)
    {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Collects lines until readLine() returns false. A file that cannot be opened gives an empty array
// too, so callers cannot tell it from an empty file here.
Array<String> ReadLines(const String& path, std::size_t lineLimit = std::u16string::npos)
{
    TextReader reader(path);
    reader.setLineLimit(lineLimit);
    Array<String> lines;
    String line;
    while (reader.readLine(line))
    {
        lines.push_back(line);
    }
    return lines;
}

Array<String> ReadLinesOf(std::string_view bytes, std::size_t lineLimit = std::u16string::npos)
{
    // Goes through a real file, so that opening, detection and buffering are covered along with
    // the decoding.
    const fs::path file = test::NewScratchFolder() / "text.txt";
    test::WriteFileBytes(file, bytes);
    return ReadLines(test::PathText(file), lineLimit);
}

} // namespace

TEST(TextEncodingDetection, MarksThenUTF8ScanThenANSI)
{
    // After 65535 letters, E3 is the last byte of the first block and its two continuation bytes
    // open the next, so the scan must carry its state over. In lateError the bad byte stands at
    // offset 70000, where a scan of one block alone would miss it.
    std::string acrossBlocks(65535, 'a');
    acrossBlocks += "\xE3\x81\x82"; // a sequence cut by the 65536-byte block
    std::string lateError(70000, 'a');
    lateError += "\xE9z";
    // A mark decides at once; without one, bytes that pass the scan are UTF-8 and the others
    // Default. The scan is looser than a strict decoder: it lets encoded surrogates, five-byte
    // forms and a sequence cut by the end pass, but not C0 or FE. The s suffix keeps NUL bytes
    // that would otherwise end the literal.
    const struct
    {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        int32 bomLength;
    } cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBFx", TextEncoding::UTF8, 3},
        {"utf-16le mark", "\xFF\xFEx\0"s, TextEncoding::UTF16LE, 2},
        {"utf-16be mark", "\xFE\xFF\0x"s, TextEncoding::UTF16BE, 2},
        {"utf-32le looks like utf-16le", "\xFF\xFE\0\0"s, TextEncoding::UTF16LE, 2},
        {"empty", "", TextEncoding::UTF8, 0},
        {"ascii", "plain text\r\n", TextEncoding::UTF8, 0},
        {"utf-8 without mark", "\xE6\x97\xA5\xE6\x9C\xAC", TextEncoding::UTF8, 0},
        {"cp932", "\x93\xfa\x96\x7b", TextEncoding::Default, 0},
        {"lone E9 before a letter", "caf\xE9z", TextEncoding::Default, 0},
        {"C0 lead", "\xC0\x80", TextEncoding::Default, 0},
        {"FE byte", "a\xFE", TextEncoding::Default, 0},
        {"encoded surrogate is accepted", "\xED\xA0\x80", TextEncoding::UTF8, 0},
        {"five-byte form is accepted", "\xF8\x88\x80\x80\x80", TextEncoding::UTF8, 0},
        {"cut at the end is accepted", "ab\xE3\x81", TextEncoding::UTF8, 0},
        {"sequence across blocks", acrossBlocks, TextEncoding::UTF8, 0},
        {"error after the first block", lateError, TextEncoding::Default, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ByteArray source(c.bytes.data(), static_cast<int64>(c.bytes.size()));
        // Starts at -1, so that a length of 0 is seen to be written and not left over.
        int32 bomLength = -1;
        EXPECT_EQ(DetectTextEncoding(source, bomLength), c.encoding);
        EXPECT_EQ(bomLength, c.bomLength);
        // Detection reads the source but must leave it at its start, so that the text can then be
        // read from there.
        EXPECT_EQ(source.getPos(), 0);
    }
    int32 bomLength = -1;
    EXPECT_EQ(DetectTextEncoding(ByteArray(), bomLength), TextEncoding::UTF8);
    EXPECT_EQ(DetectTextEncoding(u"/64000", bomLength), TextEncoding::UTF16LE);
    EXPECT_EQ(bomLength, 2);
}

TEST(TextReaderTest, EveryEncodingReadsTheSameLines)
{
    const String text = u"Title=譜面\nBPM=120\n最後の行";
    const Array<String> expected = {u"Title=譜面", u"BPM=120", u"最後の行"};
    const String crlf = text.replaced(u"\n", u"\r\n");
    // The last line has no line end in most rows, so it must also be delivered when the file
    // simply stops. The UTF-16 rows carry a mark because UTF-16 is not detected without one.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf-8 with mark, lf", "\xEF\xBB\xBF" + ToUTF8(text)},
        {"utf-8 with mark, crlf", "\xEF\xBB\xBF" + ToUTF8(crlf)},
        {"utf-8 without mark", ToUTF8(crlf)},
        {"utf-16le", "\xFF\xFE" + UTF16(crlf, false)},
        {"utf-16be", "\xFE\xFF" + UTF16(text, true)},
        {"cp932, crlf", ToANSI(crlf)},
        {"cp932, lf", ToANSI(text)},
        {"cp932, final line end", ToANSI(crlf) + "\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLinesOf(c.bytes), expected);
    }
}

// A line longer than the reader's buffer is cut to the limit and read past
// to its end; the next line is whole.
TEST(TextReaderTest, ALineOverTheLimitKeepsItsStartAndTheNextLineIsWhole)
{
    const String text = String(200000, u'x') + u"\r\n譜面\r\n";
    const struct
    {
        const char* name;
        std::string bytes;
        // The limit of 5 counts UTF-16 units in the first three rows. In cp932 it stands for 5 * 2
        // = 10 bytes, so ten one-byte letters are kept.
        std::size_t kept;
    } cases[] = {
        {"utf-8", "\xEF\xBB\xBF" + ToUTF8(text), 5},
        {"utf-16le", "\xFF\xFE" + UTF16(text, false), 5},
        {"utf-16be", "\xFE\xFF" + UTF16(text, true), 5},
        {"cp932 counts bytes, two a unit", ToANSI(text), 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second line is within the limit, with 2 units or 4 bytes in cp932, so it must come
        // back uncut.
        EXPECT_EQ(ReadLinesOf(c.bytes, 5), (Array<String>{String(c.kept, u'x'), u"譜面"}));
    }
}

TEST(TextReaderTest, LineEndsAndOddCharacters)
{
    // A line feed ends a line rather than parting two, so "a\nb\n" gives two lines and a lone "\n"
    // gives one empty line. Carriage returns vanish anywhere in UTF-8, while cp932 drops one only
    // before a line feed. A malformed four- or five-byte form becomes a single ?, and reading goes
    // on with the character after it.
    const struct
    {
        const char* name;
        // May end in half a UTF-16 unit. In little endian the odd byte is taken as the low half,
        // so 62 reads as b; in big endian it is the high half, so 30 reads as U+3000.
        std::string bytes;
        Array<String> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"only a line feed", "\n", {u""}},
        {"final line feed gives no empty line", "a\nb\n", {u"a", u"b"}},
        {"last line without line feed", "a\nb", {u"a", u"b"}},
        {"blank lines are kept", "a\r\n\r\nb", {u"a", u"", u"b"}},
        {"a carriage return is dropped anywhere", "a\rb\r\nc\r", {u"ab", u"c"}},
        {"four-byte character beyond U+FFFF", "x\xF0\x9F\x98\x80y", {u"x\U0001F600y"}},
        {"overlong four-byte form reads as ?", "x\xF0\x81\x81\x81y", {u"x?y"}},
        {"four bytes beyond U+10FFFF read as ?", "x\xF4\x90\x80\x80y", {u"x?y"}},
        {"five-byte form reads as ?", "x\xF8\x88\x80\x80\x80y", {u"x?y"}},
        {"four-byte character cut by the end reads as ?", "x\xF0\x9F\x98", {u"x?"}},
        {"utf-16le odd length: the last byte is a character", "\xFF\xFE\x61\0b"s, {u"ab"}},
        {"utf-16be odd length: the last byte is the high byte", "\xFE\xFF\0a\x30"s, {u"a\u3000"}},
        {"utf-16 U+0000 ends the line", "\xFF\xFE\x61\0\0\0b\0"s, {u"a", u"b"}},
        {"utf-16 surrogate pairs pass through", "\xFF\xFE\x3D\xD8\x00\xDE"s, {u"\U0001F600"}},
        {"cp932 keeps a lone carriage return", "\x93\xfa\r\nx\ry\n", {u"日", u"x\ry"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLinesOf(c.bytes), c.lines);
    }
}

TEST(TextReaderTest, GivenEncodingAndStrayContinuationBytes)
{
    const fs::path folder = test::NewScratchFolder();
    // c and d are written as escapes because \x80cd would be read as one number.
    test::WriteFileBytes(folder / "stray.txt", "ab\x80\x63\x64\nef");
    // Without the given encoding, the stray byte would make detection choose Default, and the
    // UTF-8 path would not be reached.
    TextReader reader(test::PathText(folder / "stray.txt"), TextEncoding::UTF8);
    String line;
    Array<String> lines;
    while (reader.readLine(line))
    {
        lines.push_back(line);
    }
    // The stray 80 parts the text like a line end, so ab and cd arrive as two lines.
    EXPECT_EQ(lines, (Array<String>{u"ab", u"cd", u"ef"}));

    // A mark of the other byte order is skipped as well when UTF-16 is given.
    test::WriteFileBytes(folder / "be.txt", "\xFE\xFF\0x"s);
    TextReader given(test::PathText(folder / "be.txt"), TextEncoding::UTF16BE);
    ASSERT_TRUE(given.readLine(line));
    EXPECT_EQ(line, u"x");
    TextReader wrongMark(test::PathText(folder / "be.txt"), TextEncoding::UTF16LE);
    ASSERT_TRUE(wrongMark.readLine(line));
    // The bytes 00 78 are x in big endian but 0x7800 in little endian. The given encoding
    // therefore wins over the mark, which is skipped and not obeyed.
    EXPECT_EQ(line, u"\u7800");
}

TEST(TextReaderTest, EmbeddedTextAndSharedCopies)
{
    // This path names embedded text whose lines are the logger's messages, so the expected lines
    // can be taken from GetMessage().
    TextReader reader(u"/64000");
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(reader.fullPath(), u"/64000");
    // Copies share one reading position: after reader has taken message 0, the copy goes on with
    // message 1.
    TextReader copy = reader;
    String line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, Logger::GetMessage(0));
    ASSERT_TRUE(copy.readLine(line));
    EXPECT_EQ(line, Logger::GetMessage(1));
}

TEST(TextReaderTest, MissingFileIsLoggedAfterTheByteReader)
{
    const String path = test::PathText(test::NewScratchFolder() / "missing.txt");
    test::LogCapture log;
    TextReader reader(path);
    EXPECT_FALSE(reader.isOpened());
    // A text of its own shows that a failed read leaves the caller's string as it was.
    String line = u"untouched";
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_EQ(line, u"untouched");
    const auto lines = log.lines();
    // Opening fails in the byte reader first, which logs message 14; the text reader then adds
    // message 23 for the same path.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, FormatWith(Logger::GetMessage(14), path));
    EXPECT_EQ(lines[1].text, FormatWith(Logger::GetMessage(23), path));
    EXPECT_EQ(lines[1].level, LogLevel::Fail);
}

TEST(TextReaderTest, AFileThatShrinksAfterOpeningStillEnds)
{
    const fs::path file = test::NewScratchFolder() / "shrinks.txt";
    std::string content;
    for (int i = 0; i < 20000; ++i)
    {
        content += "line " + std::to_string(i) + "\n";
    }
    test::WriteFileBytes(file, content);
    TextReader reader(test::PathText(file));
    ASSERT_TRUE(reader.isOpened());
    // The file had 208890 bytes when it was opened and now has 100, so a size remembered from the
    // opening no longer tells where the data ends.
    fs::resize_file(file, 100);
    String line;
    int count = 0;
    // The bound makes the test fail instead of hang if the reader keeps giving lines.
    while (reader.readLine(line) && count < 1000000)
    {
        ++count;
    }
    // Lines read ahead before the cut may still come out, so no exact count is expected.
    EXPECT_LT(count, 20000);
}

TEST(TextReaderTest, FullPathOfARelativePath)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "rel.txt", "x");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    TextReader reader(u"./rel.txt");
    // Asked for while the scratch folder is still the current one, since the relative path is
    // resolved against it.
    const FilePath full = reader.fullPath();
    // The current folder belongs to the whole process, so it is put back before any check. The
    // second call to fullPath() then runs in another folder and must still return the first
    // result.
    fs::current_path(previous);
    EXPECT_EQ(full, test::PathText(folder / "rel.txt"));
    EXPECT_EQ(reader.fullPath(), full); // worked out once
}

TEST(TextWriterTest, BytesOfEachEncoding)
{
    const fs::path folder = test::NewScratchFolder();
    // Each row gives the bytes of the same two calls below. writeln() ends a line with CR LF in
    // each encoding, while a line feed inside write() stays alone except in Default. That encoding
    // also ignores the request for a mark and writes ? for é, which cp932 does not have.
    const struct
    {
        const char* name;
        TextEncoding encoding;
        bool bom;
        std::string bytes;
    } cases[] = {
        {"utf-8 with mark", TextEncoding::UTF8, true, "\xEF\xBB\xBF\x61\nb\xC3\xA9\r\n"},
        {"utf-8 without mark", TextEncoding::UTF8, false, "a\nb\xC3\xA9\r\n"},
        {"utf-16le", TextEncoding::UTF16LE, true, "\xFF\xFE\x61\0\n\0b\0\xE9\0\r\0\n\0"s},
        {"utf-16be", TextEncoding::UTF16BE, true, "\xFE\xFF\0a\0\n\0b\0\xE9\0\r\0\n"s},
        {"ansi: lone line feeds become CR LF", TextEncoding::Default, true, "a\r\nb?\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / (std::string(c.name) + ".txt");
        TextWriter writer(test::PathText(file), OpenMode::Trunc, c.encoding, c.bom);
        writer.write(u"a\n");
        writer.writeln(u"bé");
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes);
    }
    TextWriter ansi(test::PathText(folder / "crlf.txt"), OpenMode::Trunc, TextEncoding::Default, false);
    // A line feed that already follows a carriage return must not gain a second one. The bare one
    // that opens the next write() does gain it, as b came before.
    ansi.write(u"a\r\nb");
    ansi.write(u"\n譜");
    EXPECT_TRUE(ansi.close());
    EXPECT_EQ(test::ReadFileBytes(folder / "crlf.txt"), "a\r\nb\r\n\x95\x88");
}

TEST(TextWriterTest, AppendKeepsTheFilesEncoding)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "le.txt", "\xFF\xFE\x61\0"s);
    // The mark in the file decides, not the encoding asked for: b is added as 62 00, and no second
    // mark is written.
    TextWriter existing(test::PathText(folder / "le.txt"), OpenMode::Append, TextEncoding::UTF8, true);
    existing.write(u"b");
    EXPECT_TRUE(existing.close());
    EXPECT_EQ(test::ReadFileBytes(folder / "le.txt"), "\xFF\xFE\x61\0b\0"s);

    // Here there is no encoding to keep. The new file starts as UTF-8 with a mark although UTF16BE
    // was asked for, and the missing folder is created.
    TextWriter missing(test::PathText(folder / "new" / "log.txt"), OpenMode::Append, TextEncoding::UTF16BE, true);
    missing.write(u"é");
    EXPECT_TRUE(missing.close());
    EXPECT_EQ(test::ReadFileBytes(folder / "new" / "log.txt"), "\xEF\xBB\xBF\xC3\xA9");
}

TEST(TextWriterTest, WrittenLinesReadBackInEveryEncoding)
{
    const fs::path folder = test::NewScratchFolder();
    // All of these characters exist in cp932, so the Default pass can bring them back unchanged.
    // The empty line must survive as well.
    const Array<String> lines = {u"#TITLE 譜面", u"", u"#BPM 150.5", u"ｶﾀｶﾅ and ASCII"};
    for (const TextEncoding encoding :
         {TextEncoding::Default, TextEncoding::UTF8, TextEncoding::UTF16LE, TextEncoding::UTF16BE})
    {
        for (const bool bom : {true, false})
        {
            if (!bom && (encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF16BE))
            {
                continue; // UTF-16 without a mark is not detected
            }
            // Puts both loop values into one number: the encoding's value times ten, plus 1 with a
            // mark.
            SCOPED_TRACE(static_cast<int>(encoding) * 10 + bom);
            const String path = test::PathText(folder / "chart.txt");
            // Each pass writes to the same path, so anything left from the pass before would show
            // up as wrong lines.
            TextWriter writer(path, OpenMode::Replace, encoding, bom);
            for (const String& line : lines)
            {
                writer.writeln(line);
            }
            ASSERT_TRUE(writer.close());
            EXPECT_EQ(ReadLines(path), lines);
        }
    }
}

TEST(TextWriterTest, CharactersBeyondU_FFFFWriteBackAsTheyCame)
{
    // In memory each of these characters is a pair of surrogates. The writer must join the pair
    // into one four-byte sequence; encoding the halves one by one would not give back the bytes
    // that were read.
    const struct
    {
        const char* name;
        std::string line;
        String text;
    } cases[] = {
        {"emoji", "smile \xF0\x9F\x98\x80", u"smile \U0001F600"},
        {"ideograph of the second plane", "\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6", u"\U00020BB7野家"},
        {"first and last of the planes above", "\xF0\x90\x80\x80|\xF4\x8F\xBF\xBF", u"\U00010000|\U0010FFFF"},
        {"beside a cr lf", "\xF0\x9F\x8E\xB5\r", u"\U0001F3B5"},
    };
    const fs::path folder = test::NewScratchFolder();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.line + "\n";
        test::WriteFileBytes(folder / "in.txt", bytes);
        const Array<String> lines = ReadLines(test::PathText(folder / "in.txt"));
        ASSERT_EQ(lines, Array<String>{c.text});
        TextWriter writer(test::PathText(folder / "out.txt"), OpenMode::Replace, TextEncoding::UTF8, false);
        writer.writeln(lines[0]);
        ASSERT_TRUE(writer.close());
        std::string expected = c.line;
        // writeln() ends the line with CR LF though the input had a bare line feed. The last row
        // already carries the carriage return in its line, where the reader dropped it, so it is
        // not added twice.
        if (expected.back() != '\r')
        {
            expected += '\r';
        }
        EXPECT_EQ(test::ReadFileBytes(folder / "out.txt"), expected + "\n");
    }
}

TEST(TextWriterTest, FailuresReachTheCaller)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "plain.txt", "x");
    test::WriteFileBytes(folder / "chart.txt", "old chart");

    // On Linux this device can be opened, but each write to it fails as if the disk were full. The
    // open succeeds, and the loss shows in flush() and again in close().
    TextWriter full(u"/dev/full", OpenMode::Trunc, TextEncoding::UTF8, true);
    ASSERT_TRUE(full.isOpened());
    full.writeln(u"lost");
    EXPECT_FALSE(full.flush());
    EXPECT_FALSE(full.close());

    test::LogCapture log;
    // plain.txt is a file and not a folder, so nothing can be created below it and the open must
    // fail.
    const String belowFile = test::PathText(folder / "plain.txt" / "chart.txt");
    TextWriter blocked(belowFile, OpenMode::Replace, TextEncoding::UTF8, true);
    EXPECT_FALSE(blocked.isOpened());
    // Writing to a writer that did not open does nothing, and close() still returns false, so a
    // caller who checks only close() learns of the failure.
    blocked.writeln(u"ignored");
    EXPECT_FALSE(blocked.close());
    const auto lines = log.lines();
    // Only the last two lines are fixed, message 20 and then 27; others may come before them.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, FormatWith(Logger::GetMessage(20), belowFile));
    EXPECT_EQ(lines.back().text, FormatWith(Logger::GetMessage(27), belowFile));

    // Until a replacing writer closes, the old file is what readers see.
    TextWriter replacing(test::PathText(folder / "chart.txt"), OpenMode::Replace, TextEncoding::UTF8, false);
    replacing.writeln(u"new chart");
    // Even a successful flush leaves the old file in place, so what was written so far has to wait
    // elsewhere until close() puts it there.
    EXPECT_TRUE(replacing.flush());
    EXPECT_EQ(test::ReadFileBytes(folder / "chart.txt"), "old chart");
    EXPECT_TRUE(replacing.close());
    EXPECT_EQ(test::ReadFileBytes(folder / "chart.txt"), "new chart\r\n");
}
