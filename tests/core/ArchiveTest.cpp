/*
 * Checks reading from two archive formats, SVAF and ZIP, and the lookup of built-in files. The
 * helpers build archives byte by byte in memory, so that a test can state offsets, sizes, flags
 * and name encodings exactly, while prepared fixtures cover deflated data and a failing checksum.
 * The SVAF and built-in file tests also compare failures with numbered log messages, not with
 * fixed wording. A LogCapture therefore has to exist before the call it watches, and is cleared
 * between steps whose lines must not mix.
 */
#include "engine/core/ByteArray.hpp"
#include "engine/core/FileArchive.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ResourceFile.hpp"
#include "engine/core/ZIPReader.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = SORV_TEST_FIXTURES;

// Sizes the string for the whole reader, then trims it to the count that read returns. A reader
// that delivers less than it announces thus gives a shorter string instead of one padded with
// NULs.
std::string ReadAll(IReader& reader)
{
    std::string bytes(static_cast<std::size_t>(reader.size()), '\0');
    bytes.resize(static_cast<std::size_t>(reader.read(bytes.data(), reader.size())));
    return bytes;
}

// Writes the low byte first whatever the byte order of the host, as both formats need it:
// 0x04034B50 becomes 50 4B 03 04, the "PK" signature of a local header.
void Put32(std::string& out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<char>(value >> shift));
    }
}

// The low half goes first, so all eight bytes run from low to high: 76 is stored as 4C and seven
// zero bytes.
void Put64(std::string& out, uint64 value)
{
    Put32(out, static_cast<uint32>(value));
    Put32(out, static_cast<uint32>(value >> 32));
}

// Bits above the low 16 are dropped without notice, so a length of 65536 would be stored as 0.
void Put16(std::string& out, uint32 value)
{
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

// The bitwise form of the checksum that ZIP uses. The register starts with all bits set and is
// inverted at the end, so empty input gives 0, which is why ZIPOf can store a plain 0 for its
// empty entries.
uint32 CRC32(std::string_view bytes)
{
    uint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes)
    {
        // The cast stops bytes from 0x80 up from being sign-extended where char is signed: 0xE7
        // would otherwise become 0xFFFFFFE7 and disturb the upper 24 bits.
        crc ^= static_cast<uint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
        {
            // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the
            // polynomial is mixed in exactly when the bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// One entry, written as given. The name is not checked against the flag, so a test can pair UTF-8
// bytes with a cleared flag.
struct ZIPEntry
{
    std::string name; // the bytes as stored
    bool utf8Flag;
    // Complete extra fields, one after another, with their ids and lengths already in place.
    std::string extra;
};

// A Unicode path field: version 1, the checksum of the stored name it was
// written for, and the UTF-8 name.
std::string UnicodePathField(std::string_view writtenFor, const String& name)
{
    const std::string utf8 = ToUTF8(name);
    std::string field;
    Put16(field, 0x7075);
    // The length counts what follows it: one version byte, four checksum bytes and the name. A
    // name of 11 bytes gives 16.
    Put16(field, static_cast<uint32>(5 + utf8.size()));
    field.push_back(1);
    // A checksum of some other name marks the field as stale, which the "old.txt" case relies on.
    Put32(field, CRC32(writtenFor));
    return field + utf8;
}

// An archive of empty stored entries, as a zip tool writes it.
std::string ZIPOf(const std::vector<ZIPEntry>& entries)
{
    // Local entries and the central directory grow in step but in separate strings, since the
    // directory has to follow the last local entry.
    std::string local;
    std::string central;
    for (const ZIPEntry& entry : entries)
    {
        // Bit 11 declares the name to be UTF-8. When it is clear, the reader has to work out the
        // encoding from the bytes.
        const uint32 flags = entry.utf8Flag ? 0x0800 : 0;
        // These 26 bytes have the same order in both kinds of header, so writing them in one place
        // keeps the two copies of an entry in agreement.
        const auto common = [&](std::string& out)
        {
            Put16(out, 20); // version needed
            Put16(out, flags);
            Put16(out, 0); // stored
            Put32(out, 0); // time and date
            Put32(out, 0); // crc of no bytes
            Put32(out, 0); // sizes
            Put32(out, 0);
            Put16(out, static_cast<uint32>(entry.name.size()));
            Put16(out, static_cast<uint32>(entry.extra.size()));
        };
        // Taken before this entry is appended. The local part opens the file, so its length so far
        // is the absolute offset: 0 for the first entry, and 40 for one that follows a 10-byte
        // name without extra fields.
        const uint32 offset = static_cast<uint32>(local.size());
        Put32(local, 0x04034B50);
        common(local);
        local += entry.name + entry.extra;
        Put32(central, 0x02014B50);
        Put16(central, 20); // made by
        common(central);
        Put16(central, 0); // comment
        Put16(central, 0); // disk
        Put16(central, 0); // attributes
        Put32(central, 0);
        Put32(central, offset);
        central += entry.name + entry.extra;
    }
    std::string out = local + central;
    Put32(out, 0x06054B50);
    Put32(out, 0); // disks
    Put16(out, static_cast<uint32>(entries.size()));
    Put16(out, static_cast<uint32>(entries.size()));
    Put32(out, static_cast<uint32>(central.size()));
    // The directory starts where the local part ends, so the length of that part is also the
    // offset of the directory.
    Put32(out, static_cast<uint32>(local.size()));
    Put16(out, 0);
    return out;
}

// One index record. The offset counts from the start of the archive, not from the start of the
// data, and both numbers span the full 64 bits so that tests can reach the largest value.
struct SVAFEntry
{
    std::u16string name;
    uint64 size;
    uint64 offset;
};

// An archive with the index given as it stands (no checks), then data. The
// data start after 24 bytes of header and 24 + 2 * name length per entry.
std::string SVAF(const std::vector<SVAFEntry>& entries, const std::string& data, uint32 version = 0)
{
    std::string out = "SVAF";
    Put32(out, version);
    Put32(out, static_cast<uint32>(entries.size()));
    // Twelve zero bytes fill the header up to 24, after four each for the magic, the version and
    // the count.
    out.append(12, '\0');
    for (const SVAFEntry& entry : entries)
    {
        Put32(out, 0);
        // The length is in UTF-16 units, not bytes: "name" is stored as 4 but takes 8 bytes after
        // the fixed part.
        Put32(out, static_cast<uint32>(entry.name.size()));
        Put64(out, entry.size);
        Put64(out, entry.offset);
        for (const char16_t unit : entry.name)
        {
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>(unit >> 8));
        }
    }
    return out + data;
}

// The length is passed explicitly because these archives contain NUL bytes. The shared_ptr allows
// a reader to hold the source longer than the archive lives.
FileArchive ArchiveOf(const std::string& bytes)
{
    return FileArchive(std::make_shared<ByteArray>(bytes.data(), static_cast<int64>(bytes.size())));
}

} // namespace

TEST(FileArchiveTest, PackedArchiveLoadsByNameInAnyCase)
{
    const String path = FromUTF8(SORV_TEST_PACKED_ARCHIVE);
    const FileArchive archive(path);
    ASSERT_TRUE(archive.isOpened());
    for (const char16_t* name : {u"engine_textures/circle4.txt", u"ENGINE_TEXTURES/Circle4.TXT"})
    {
        ArchivedFileReader reader = archive.load(name);
        ASSERT_TRUE(reader.isOpened());
        EXPECT_EQ(ReadAll(reader), "first entry");
    }
    ArchivedFileReader second = archive.load(u"engine_textures/box-shadow8.txt");
    EXPECT_EQ(ReadAll(second), "second");

    // The packer sorts the index by name and puts the data right after it.
    const std::string bytes = test::ReadFileBytes(SORV_TEST_PACKED_ARCHIVE);
    // The header, two records of 24 bytes, and names of 31 and 27 units at two bytes each make
    // 188. "box-shadow8" sorts before "circle4", so "second" comes first in the data.
    const std::size_t indexEnd = 24 + 2 * 24 + 2 * (31 + 27);
    ASSERT_EQ(bytes.size(), indexEnd + 6 + 11);
    EXPECT_EQ(bytes.substr(indexEnd), "secondfirst entry");
}

TEST(FileArchiveTest, EntryReadersStayInsideTheirEntry)
{
    // Two records of 26 bytes after the header put the data at 76, so "a" covers 76 to 79 and "b"
    // 80 to 82. Reading them in turn shows that each reader keeps its own position in the shared
    // source.
    const FileArchive archive = ArchiveOf(SVAF({{u"a", 4, 76}, {u"b", 3, 80}}, "AAAABBB"));
    ASSERT_TRUE(archive.isOpened());
    ArchivedFileReader a = archive.load(u"a");
    ArchivedFileReader b = archive.load(u"b");
    char buffer[16] = {};
    EXPECT_EQ(a.read(buffer, 2), 2);
    EXPECT_EQ(b.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "BB");
    EXPECT_EQ(a.read(buffer, 16), 2); // the rest of "a", never bytes of "b"
    EXPECT_EQ(std::string(buffer, 2), "AA");
    // Three of the four bytes remain from position 1, although the reader itself already stands at
    // the end. Neither this lookahead nor the refused positions -1 and 5 move it, as getPos
    // confirms.
    EXPECT_EQ(a.lookahead(buffer, 1, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "AAA");
    EXPECT_EQ(a.read(buffer, -1, 1), 0);
    EXPECT_EQ(a.read(buffer, 5, 1), 0);
    EXPECT_EQ(a.getPos(), 4);
    EXPECT_TRUE(a.setPos(4));
    EXPECT_FALSE(a.setPos(5));
    // Skips are clamped to the entry and return the new position: 4 - 100 gives 0, and the largest
    // distance from there stops at 4.
    EXPECT_EQ(a.skip(-100), 0);
    EXPECT_EQ(a.skip(std::numeric_limits<int64>::max()), 4);
    EXPECT_TRUE(a.supportsLookahead());
}

TEST(FileArchiveTest, OffsetsAndSizesBeyondTheArchive)
{
    constexpr uint64 huge = std::numeric_limits<uint64>::max();
    test::LogCapture log;
    // The four records take 30, 32, 36 and 30 bytes after the header, so the data start at 152 and
    // the archive ends at 157.
    const uint64 data = 24 + (24 + 6) + (24 + 8) + (24 + 12) + (24 + 6);
    // "cut" starts at 155, so 2 of its 100 bytes exist. For "wrap", 153 plus the largest uint64
    // wraps round to 152, so its end cannot be found by plain addition. "end" starts exactly at
    // 157, which is still valid for an empty entry.
    const FileArchive archive = ArchiveOf(
        SVAF({{u"cut", 100, data + 3}, {u"wrap", huge, data + 1}, {u"beyond", 1, huge - 2}, {u"end", 0, data + 5}},
             "01234"));
    ASSERT_TRUE(archive.isOpened());
    ArchivedFileReader cut = archive.load(u"cut");
    EXPECT_EQ(cut.size(), 2);
    EXPECT_EQ(ReadAll(cut), "34");
    ArchivedFileReader wrap = archive.load(u"wrap");
    EXPECT_EQ(ReadAll(wrap), "1234");
    ArchivedFileReader end = archive.load(u"end");
    EXPECT_TRUE(end.isOpened());
    EXPECT_EQ(end.size(), 0);
    // The capture began before the archive was opened, so neither opening it nor shortening an
    // entry may log anything.
    EXPECT_TRUE(log.lines().empty());
    // Data that would start beyond the archive is refused.
    EXPECT_FALSE(archive.load(u"beyond").isOpened());
    EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(38), u"beyond")));
}

TEST(FileArchiveTest, MalformedArchivesFailWithTheirLine)
{
    std::string longName = SVAF({{std::u16string(4097, u'x'), 0, 0}}, "");
    std::string cutIndex = SVAF({{u"name", 0, 0}}, "");
    // One byte less leaves 7 of the 8 that the name needs, so the fixed part of the record is
    // whole and the name alone is short.
    cutIndex.resize(cutIndex.size() - 1);
    const struct
    {
        const char* name;
        std::string bytes;
        uint32 line;
    } cases[] = {
        {"short header", "SVAF\0\0\0", 33}, {"wrong magic", "SVAB" + SVAF({}, "").substr(4), 34},
        {"version 1", SVAF({}, "", 1), 35}, {"index cut short", SVAF({{u"a", 0, 0}}, "").substr(0, 24 + 10), 36},
        {"name cut short", cutIndex, 36},   {"name of 4097 units", longName, 37},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const FileArchive archive = ArchiveOf(c.bytes);
        EXPECT_FALSE(archive.isOpened());
        // Asserted because the checks below index the first line. It also demands that a damaged
        // archive is reported once.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Fail);
        EXPECT_EQ(log.lines()[0].text, Logger::GetMessage(c.line));
        log.clear();
        EXPECT_FALSE(archive.load(u"a").isOpened());
        EXPECT_TRUE(log.lines().empty()); // a closed archive answers silently
    }
}

TEST(FileArchiveTest, EmbeddedArchiveAndMissingNames)
{
    const FileArchive archive(u"/64080");
    ASSERT_TRUE(archive.isOpened());
    test::LogCapture log;
    const ArchivedFileReader reader = archive.load(u"no/such.png");
    EXPECT_FALSE(reader.isOpened());
    EXPECT_EQ(reader.size(), 0);
    // An open archive reports a name it lacks, unlike a closed one. The absent resource below
    // fails with message 17 instead of 38, so the log tells the two causes apart.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, FormatWith(Logger::GetMessage(38), u"no/such.png"));

    log.clear();
    EXPECT_FALSE(FileArchive(u"/64081").isOpened());
    EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(17), u"/64081")));
}

TEST(FileArchiveTest, ReadersKeepTheSourceAfterTheArchiveGoes)
{
    ArchivedFileReader reader;
    EXPECT_FALSE(reader.isOpened());
    {
        // Two records of 30 bytes put the data at 84, so the equal names point to "1" and "2". The
        // archive is destroyed at the end of this block, and the later read works only if the
        // reader itself holds the source.
        const FileArchive archive = ArchiveOf(SVAF({{u"dup", 1, 84}, {u"dup", 1, 85}}, "12"));
        reader = archive.load(u"dup");
    }
    EXPECT_EQ(ReadAll(reader), "1"); // the first of equal names stays
}

TEST(ZIPReaderTest, NamesAndSingleEntries)
{
    const String path = test::PathText(fixtures / "zip" / "fonts.zip");
    const ZIPReader zip(path);
    ASSERT_TRUE(zip.isOpened());
    EXPECT_EQ(zip.path(), path);
    // The folder counts as an entry, so indexes follow this list: 0 is the folder, 1 the font, and
    // 4 is the first one out of range.
    EXPECT_EQ(zip.names(), (Array<String>{u"fonts/", u"fonts/mplus.ttf", u"readme.txt", u"日本語.txt"}));

    const fs::path folder = test::NewScratchFolder();
    const String target = test::PathText(folder / "out");
    EXPECT_TRUE(zip.extract(1, target));
    std::string font;
    for (int i = 0; i < 400; ++i)
    {
        font += "glyph data ";
    }
    EXPECT_EQ(test::ReadFileBytes(folder / "out" / "fonts" / "mplus.ttf"), font);
    // Extracting the font has already made this directory, so a folder entry has to succeed when
    // its folder exists. The slash at the end of the target makes no difference.
    EXPECT_TRUE(zip.extract(0, target + u"/"));
    EXPECT_TRUE(fs::is_directory(folder / "out" / "fonts"));
    // The third argument replaces the whole stored name, folders included, and its missing parent
    // folder is created.
    EXPECT_TRUE(zip.extract(2, target, u"renamed/readme.txt"));
    EXPECT_EQ(test::ReadFileBytes(folder / "out" / "renamed" / "readme.txt"), "stored entry\n");
    EXPECT_FALSE(zip.extract(4, target));

    const ZIPReader cp932(test::PathText(fixtures / "zip" / "cp932.zip"));
    EXPECT_EQ(cp932.names(), (Array<String>{u"譜面.txt"}));
}

TEST(ZIPReaderTest, NamesWithoutTheUTF8Flag)
{
    const std::string utf8 = "\xE7\xA9\xBA/\xE5\x90\x8D\xE5\x89\x8D space.txt"; // 空/名前 space.txt
    const std::string cp932 = ToANSI(u"譜面.txt");
    // Without the flag, a Unicode path field whose checksum fits the stored name comes first;
    // failing that, valid UTF-8 is read as UTF-8 and other bytes as CP932. The five bytes ahead of
    // one such field are a complete field of length 1, which the reader has to step over by its
    // length.
    const struct
    {
        const char* name;
        ZIPEntry entry;
        String expected;
    } cases[] = {
        {"raw utf-8 from a utf-8 system", {utf8, false, ""}, u"空/名前 space.txt"},
        {"flagged utf-8", {utf8, true, ""}, u"空/名前 space.txt"},
        {"cp932", {cp932, false, ""}, u"譜面.txt"},
        {"plain ascii", {"readme.txt", false, ""}, u"readme.txt"},
        {"unicode path field", {"fumen.txt", false, UnicodePathField("fumen.txt", u"譜面/😀.txt")}, u"譜面/😀.txt"},
        {"unicode path field after another field",
         {cp932, false, std::string("\x55\x54\x01\x00\x00", 5) + UnicodePathField(cp932, u"譜面 𠮷.txt")},
         u"譜面 𠮷.txt"},
        {"unicode path field of another name is ignored",
         {"fumen.txt", false, UnicodePathField("old.txt", u"譜面.txt")},
         u"fumen.txt"},
        {"invalid utf-8 falls back to cp932", {"\x93\xfa\x96\x7b.txt", false, ""}, u"日本.txt"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = ZIPOf({c.entry});
        ByteArray source(bytes.data(), static_cast<int64>(bytes.size()));
        ZIPReader zip;
        ASSERT_TRUE(zip.open(source));
        EXPECT_EQ(zip.names(), Array<String>{c.expected});
    }
}

TEST(ZIPReaderTest, EntriesReadIntoMemory)
{
    std::string font;
    for (int i = 0; i < 400; ++i)
    {
        font += "glyph data ";
    }
    const ZIPReader fonts(test::PathText(fixtures / "zip" / "fonts.zip"));
    const ZIPReader corrupt(test::PathText(fixtures / "zip" / "badcrc.zip"));
    const ZIPReader closed;
    // The readers are held by reference, so they have to be declared above the table and outlive
    // it.
    const struct
    {
        const ZIPReader& zip;
        uint32 index;
        bool read;
        std::string bytes;
    } cases[] = {
        {fonts, 1, true, font},             // deflated
        {fonts, 2, true, "stored entry\n"}, // stored
        {fonts, 0, false, ""},              // a folder
        {fonts, 4, false, ""},              // no such entry
        {corrupt, 0, false, ""},            // its checksum does not match
        {closed, 0, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Filled beforehand to show that a failed read empties the array instead of leaving the
        // old contents in it.
        Array<uint8> bytes{1, 2, 3};
        EXPECT_EQ(c.zip.read(c.index, bytes), c.read);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }
}

TEST(ZIPReaderTest, ExtractAllIntoTheDataFolder)
{
    const std::string bytes = test::ReadFileBytes(fixtures / "zip" / "fonts.zip");
    ByteArray source(bytes.data(), static_cast<int64>(bytes.size()));
    ZIPReader zip;
    ASSERT_TRUE(zip.open(source));
    EXPECT_EQ(zip.path(), u"(ByteArray)");
    EXPECT_EQ(zip.names().size(), 4u);

    const FilePath data = EngineDataDirectory();
    EXPECT_TRUE(zip.extractAll(data));
    // 400 times the 11 bytes of "glyph data " make 4400, the size after unpacking.
    EXPECT_EQ(FileSystem::Size(data + u"fonts/mplus.ttf"), 4400);
    EXPECT_TRUE(FileSystem::IsFile(data + u"readme.txt"));
    EXPECT_EQ(test::ReadFileBytes(ToUTF8(data + u"日本語.txt")), "名前");
}

TEST(ZIPReaderTest, UnsafeNamesAreRefused)
{
    const ZIPReader zip(test::PathText(fixtures / "zip" / "unsafe.zip"));
    ASSERT_TRUE(zip.isOpened());
    const fs::path root = test::NewScratchFolder();
    const fs::path folder = root / "inside";
    // One refused name makes the result false, yet the acceptable entries are still written. Two
    // dots inside a file name are no step to the parent folder, so "dot..dot.txt" passes.
    EXPECT_FALSE(zip.extractAll(test::PathText(folder)));
    EXPECT_EQ(test::ReadFileBytes(folder / "ok.txt"), "ok.txt");
    EXPECT_EQ(test::ReadFileBytes(folder / "dot..dot.txt"), "dot..dot.txt");
    EXPECT_FALSE(fs::exists(root / "evil.txt"));
    EXPECT_FALSE(fs::exists(root / "b.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    // The root may hold "inside" and nothing else, which also catches stray files under names not
    // checked above.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);

    for (uint32 index : {0u, 1u, 3u})
    {
        EXPECT_FALSE(zip.extract(index, test::PathText(folder)));
    }
    // The caller's own name is used as given.
    EXPECT_TRUE(zip.extract(0, test::PathText(folder), u"evil-renamed.txt"));
    EXPECT_EQ(test::ReadFileBytes(folder / "evil-renamed.txt"), "../evil.txt");
}

TEST(ZIPReaderTest, ACorruptEntryLeavesTheOldFileAndFailsTheExtraction)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "data.txt", "old");
    const ZIPReader zip(test::PathText(fixtures / "zip" / "badcrc.zip"));
    ASSERT_TRUE(zip.isOpened());
    // The checksum can be judged only once the data are unpacked, so the old file has to stay in
    // place until then. The extractAll call also fails, but still writes the intact "good.txt".
    EXPECT_FALSE(zip.extract(0, test::PathText(folder)));
    EXPECT_FALSE(zip.extractAll(test::PathText(folder)));
    EXPECT_EQ(test::ReadFileBytes(folder / "data.txt"), "old");
    EXPECT_EQ(test::ReadFileBytes(folder / "good.txt"), "fine");
    // These two are data.txt and good.txt, so no temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(ZIPReaderTest, WhatDoesNotOpen)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "not.zip", "PK but not really");
    // Embedded names, a file that merely begins like an archive, a missing file and a folder all
    // end in the same state: closed, without path or names, and refusing to extract.
    for (const String& path : {String(u"/64601"), String(u"/64000"), test::PathText(folder / "not.zip"),
                               test::PathText(folder / "missing.zip"), test::PathText(folder)})
    {
        SCOPED_TRACE(ToUTF8(path));
        const ZIPReader zip(path);
        EXPECT_FALSE(zip.isOpened());
        EXPECT_EQ(zip.path(), u"");
        EXPECT_TRUE(zip.names().empty());
        EXPECT_FALSE(zip.extract(0, test::PathText(folder)));
        EXPECT_FALSE(zip.extractAll(test::PathText(folder)));
    }
}

TEST(ResourceFileTest, AbsentOrUnusedBuiltInFilesGiveNoPath)
{
    test::LogCapture log;
    // Asked twice because an earlier failure must not change the answer.
    EXPECT_EQ(ResourceFile::Path(40), u"");
    EXPECT_EQ(ResourceFile::Path(40), u"");
    EXPECT_EQ(ResourceFile::Path(41), u"");
    EXPECT_EQ(ResourceFile::Path(0), u"");
    EXPECT_EQ(ResourceFile::Path(ResourceFile::Count), u"");
    // Number 40 is looked up as resource 64040. The check below makes sure that the failed lookups
    // leave no such file in the data folder.
    EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(17), u"/64040")));
    EXPECT_FALSE(FileSystem::Exists(EngineDataDirectory() + u"facePhoto.xml"));
}
