/*
 * Writes short INI texts to scratch files, opens them with INIReader and checks the values, or the
 * log lines when the file is refused. A lookup takes the section and key joined by a dot, or the
 * bare key for entries without a section. One syntax error refuses the whole file: the error is
 * logged with its line number, then message 42 with the path. Tests that count log lines write the
 * file first and start the LogCapture just before the reader, so that only the reader's lines are
 * in it.
 */
#include "engine/core/INIReader.hpp"
#include "engine/core/INIParser.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

// Takes bytes, not text, so each test decides the encoding, the byte order mark and the line ends
// itself. A std::string argument may hold zero bytes, as UTF-16 does; a literal ends at its first
// one.
String WriteINI(std::string_view bytes)
{
    const fs::path file = test::NewScratchFolder() / "config.ini";
    test::WriteFileBytes(file, bytes);
    return test::PathText(file);
}

// Must stay free of syntax errors, since a single one would refuse the file and fail every case at
// once. Window appears twice in different case, which makes two sections and so no duplicate. The
// line "key with blanks" is split at its first equals sign, and the value keeps the rest,
// semicolon and hash included.
const char* const dialectFile = "top = before any section\r\n"
                                "  ; indented comment\n"
                                "# hash comment\n"
                                "\n"
                                " [ Window ]  trailing text is ignored\n"
                                "bDisplaySplash = True  \n"
                                "key with blanks=  a = b ; not a comment # either  \n"
                                "empty =\n"
                                "[window]\n"
                                "bDisplaySplash = false\n"
                                "[a.b]\n"
                                "c = from section a.b\n"
                                "[a]\n"
                                "b.c = from key b.c\n"
                                "[]\n"
                                "bare = after an empty header\n"
                                "[SimulatorPath]\n"
                                "ostrel = \"C:\\Games\\Ostrel.exe\"\n";

} // namespace

TEST(INIReaderTest, DialectRules)
{
    const INIReader ini(WriteINI(dialectFile), false);
    ASSERT_TRUE(ini.isOpened());
    // An empty value and a missing key are different answers: Window.empty holds an empty string,
    // while Window.bdisplaysplash holds none. Only get gives an empty string for both, so a caller
    // who must tell them apart needs getValue or getOptional.
    const struct
    {
        const char16_t* key;
        const char16_t* value; // null: none
    } cases[] = {
        {u"top", u"before any section"},
        {u".top", nullptr},
        {u"Window.bDisplaySplash", u"True"},
        {u"window.bDisplaySplash", u"false"}, // section names are case-sensitive
        {u"Window.bdisplaysplash", nullptr},
        {u"Window.key with blanks", u"a = b ; not a comment # either"},
        {u"Window.empty", u""},
        {u"bare", u"after an empty header"},
        {u"SimulatorPath.ostrel", u"\"C:\\Games\\Ostrel.exe\""}, // quotes stay
        {u"Window", nullptr},
        {u"Window.", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.key));
        const Optional<String> value = c.value ? Optional<String>(String(c.value)) : Optional<String>();
        EXPECT_EQ(ini.getValue(c.key), value);
        EXPECT_EQ(ini.getOptional(c.key), value);
        EXPECT_EQ(ini.get(c.key), String(c.value ? c.value : u""));
    }
    // A section "a.b" with key "c" and a section "a" with key "b.c" give the
    // same full key; both entries stay and one of them answers.
    const Optional<String> shared = ini.getValue(u"a.b.c");
    // Stops the test here if there is no entry, since value() is read next.
    ASSERT_TRUE(shared.hasValue());
    EXPECT_TRUE(shared.value() == u"from section a.b" || shared.value() == u"from key b.c");

    // The conversion to bool ignores case, as "True" and "false" are both read. Text that is no
    // bool gives an empty result, the same as a missing key.
    EXPECT_EQ(ini.getOptional<bool>(u"Window.bDisplaySplash"), Optional<bool>(true));
    EXPECT_EQ(ini.getOptional<bool>(u"window.bDisplaySplash"), Optional<bool>(false));
    EXPECT_EQ(ini.getOptional<bool>(u"top"), Optional<bool>());
    EXPECT_EQ(ini.getOptional<bool>(u"missing"), Optional<bool>());
}

TEST(INIReaderTest, EachSyntaxErrorNamesItsLine)
{
    const struct
    {
        const char* text;
        uint32 messageLine;
        uint32 lineNumber;
    } cases[] = {
        {"; comment\n\n[Window\n", 44, 3},
        {"[A]\nx=1\n[B]\n[A]\n", 45, 4},
        {"[]\n[]\n", 45, 2},
        {"[A]\nno equals here\n", 46, 2},
        {"\n  = value\n", 47, 2},
        {"[A]\nk=1\n\n# c\nk = 2\n", 48, 5},
        {"k=1\nk=2\n", 48, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const String path = WriteINI(c.text);
        test::LogCapture log;
        const INIReader ini(path, false);
        EXPECT_FALSE(ini.isOpened());
        EXPECT_EQ(ini.get(u"A.x"), u"");
        const auto lines = log.lines();
        // The parser's line comes first, then the reader's own with the path. The assertion guards
        // the indexing below.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, LogLevel::Fail);
        EXPECT_EQ(lines[0].text, FormatWith(Logger::GetMessage(c.messageLine), path, c.lineNumber));
        EXPECT_EQ(lines[1].text, FormatWith(Logger::GetMessage(42), path));
    }
    // The same key in two sections is no error.
    EXPECT_TRUE(INIReader(WriteINI("[A]\nk=1\n[B]\nk=2\n"), false).isOpened());
}

TEST(INIReaderTest, AnOverlongLineIsAnErrorLineNotAValue)
{
    // The third line has 3 << 20 = 3145728 characters of value alone, far over the limit. The
    // valid line after it does not save the file.
    const String path = WriteINI("[A]\nk=1\nhuge=" + std::string(3 << 20, 'x') + "\nafter=2\n");
    test::LogCapture log;
    const INIReader ini(path, false);
    EXPECT_FALSE(ini.isOpened());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Fail);
    EXPECT_EQ(lines[0].text, u"INIReader \"" + path + u"\"(3): error: line longer than 1048576 characters");
    // The characters "k=" take up 2, so with this value the line is exactly INIMaxLineLength long;
    // the line feed is not counted.
    EXPECT_EQ(lines[1].text, FormatWith(Logger::GetMessage(42), path));
    // A line of the longest length allowed is still a value.
    const INIReader longest(WriteINI("k=" + std::string(INIMaxLineLength - 2, 'y') + "\n"), false);
    ASSERT_TRUE(longest.isOpened());
    EXPECT_EQ(longest.get(u"k").size(), INIMaxLineLength - 2);
}

TEST(INIReaderTest, MissingFileIsLoggedByEachLayer)
{
    // Only the folder is made, so the path is valid but names no file.
    const String path = test::PathText(test::NewScratchFolder() / "missing.ini");
    test::LogCapture log;
    const INIReader ini(path, true);
    EXPECT_FALSE(ini.isOpened());
    EXPECT_EQ(ini.get(u"SimulatorPath.ostrel"), u"");
    const auto lines = log.lines();
    // The order is fixed: messages 14 and 23, then the reader's own, which is 41 for a file that
    // could not be read where a syntax error gives 42.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, FormatWith(Logger::GetMessage(14), path));
    EXPECT_EQ(lines[1].text, FormatWith(Logger::GetMessage(23), path));
    EXPECT_EQ(lines[2].text, FormatWith(Logger::GetMessage(41), path));
}

TEST(INIReaderTest, EveryEncodingParsesTheSame)
{
    const String text = u"[SimulatorPath]\r\nostrel = C:/ゲーム/Ostrel.exe\r\n";
    // The byte order mark of little-endian UTF-16, the only sign of the encoding that the file
    // carries.
    std::string utf16le = "\xFF\xFE";
    for (const char16_t unit : StringView(text))
    {
        // The low byte goes first: ゲ is U+30B2 and becomes B2 30, while an ASCII character gets a
        // zero as its second byte.
        utf16le.push_back(static_cast<char>(unit & 0xFF));
        utf16le.push_back(static_cast<char>(unit >> 8));
    }
    // The last two carry no mark, so the reader has to tell UTF-8 from the ANSI code page by the
    // bytes themselves.
    for (const std::string& bytes : {utf16le, "\xEF\xBB\xBF" + ToUTF8(text), ToUTF8(text), ToANSI(text)})
    {
        const INIReader ini(WriteINI(bytes), false);
        ASSERT_TRUE(ini.isOpened());
        EXPECT_EQ(ini.get(u"SimulatorPath.ostrel"), u"C:/ゲーム/Ostrel.exe");
    }
    // A file without any bytes is a valid INI with no entries, not an error.
    EXPECT_TRUE(INIReader(WriteINI(""), false).isOpened());
}

TEST(INIReaderTest, CharactersBeyondU_FFFFInNamesAndValues)
{
    // Each of these characters takes four bytes in UTF-8 and two units in UTF-16: U+1F600 is F0 9F
    // 98 80 in the file and D83D DE00 in the key. In the last case the mark stands right before
    // the key and must not become part of it.
    const struct
    {
        const char* bytes;
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {"[SimulatorPath]\nostrel = /home/\xF0\xA0\xAE\xB7/ostrel\n", u"SimulatorPath.ostrel",
         u"/home/\U00020BB7/ostrel"},
        {"[\xF0\x9F\x98\x80]\nk=v\n", u"\U0001F600.k", u"v"},
        {"\xEF\xBB\xBF\xF0\x9F\x8E\xB5 = \xF0\x9F\x8E\xB6\r\n", u"\U0001F3B5", u"\U0001F3B6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const INIReader ini(WriteINI(c.bytes), false);
        ASSERT_TRUE(ini.isOpened());
        EXPECT_EQ(ini.get(c.key), c.value);
    }
}

TEST(INIReaderTest, ReopeningReplacesTheEntriesForEveryCopy)
{
    INIReader ini(WriteINI("a=1\n"), false);
    // The copy shares its state with ini, so what ini opens later shows through it.
    const INIReader copy = ini;
    EXPECT_EQ(copy.get(u"a"), u"1");
    test::LogCapture log;
    // A line without an equals sign is a syntax error. The failed open still discards the old a=1,
    // for ini and for the copy.
    EXPECT_FALSE(ini.open(WriteINI("a\n"), false));
    EXPECT_FALSE(copy.isOpened());
    EXPECT_FALSE(copy.getValue(u"a").hasValue());
}
