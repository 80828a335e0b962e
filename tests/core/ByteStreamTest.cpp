/*
 * Checks that readers and writers keep to common rules whether a disk file, an embedded resource
 * or memory lies behind them. The reader tests run the same steps over a table of sources, then
 * cover where the sources differ and what copies share. The writer tests follow the bytes from the
 * buffer through flush to close, because a failed write may not show until then, so the result of
 * close has to be checked. Replace mode has tests of its own, since the old file must survive
 * until a successful close.
 */
#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"

#include "platform/system/EmbeddedResources.hpp"
#include "tests/support/FileSizeLimit.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

// The letters repeat every 26 bytes, so a block that is lost or out of place normally shows in a
// comparison: Pattern(28) ends in "zab".
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    return bytes;
}

// Reads from the current position and trims the string to the count returned, so an empty result
// means that nothing was read.
std::string ReadString(IReader& reader, int64 size)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(static_cast<std::size_t>(reader.read(bytes.data(), size)));
    return bytes;
}

// One kind of source. The make function also writes the expected bytes into content, because those
// of the resource are fetched at run time; the folder matters to the file alone.
struct ReaderKind
{
    const char* name;
    std::function<std::unique_ptr<IReader>(const fs::path& folder, std::string& content)> make;
};

// The same IReader rules hold for a file, an embedded resource and bytes in
// memory.
const ReaderKind readerKinds[] = {
    {"file",
     [](const fs::path& folder, std::string& content) -> std::unique_ptr<IReader>
     {
         content = "0123456789";
         test::WriteFileBytes(folder / "ten.bin", content);
         return std::make_unique<BinaryReader>(test::PathText(folder / "ten.bin"));
     }},
    {"resource",
     [](const fs::path&, std::string& content) -> std::unique_ptr<IReader>
     {
         // The pointer is used without a null check, so resource 64000 has to be built into the
         // test program. The shared test also needs it to have at least six bytes.
         const platform::EmbeddedResource* resource = platform::FindEmbeddedResource(64000);
         content.assign(reinterpret_cast<const char*>(resource->data), resource->size);
         return std::make_unique<BinaryReader>(u"/64000");
     }},
    {"bytes",
     [](const fs::path&, std::string& content) -> std::unique_ptr<IReader>
     {
         content = "0123456789";
         return std::make_unique<ByteArray>(content.data(), static_cast<int64>(content.size()));
     }},
};

} // namespace

TEST(IReaders, PositionsReadsAndLookaheadFollowOneRule)
{
    for (const ReaderKind& kind : readerKinds)
    {
        SCOPED_TRACE(kind.name);
        std::string content;
        const std::unique_ptr<IReader> reader = kind.make(test::NewScratchFolder(), content);
        const auto size = static_cast<int64>(content.size());
        ASSERT_TRUE(reader->isOpened());
        ASSERT_EQ(reader->size(), size);
        EXPECT_TRUE(reader->supportsLookahead());

        char two[2] = {};
        // Without a position, lookahead starts at the current one; with a position, it starts
        // there. Neither form moves the reader, so getPos still gives 0.
        EXPECT_EQ(reader->lookahead(two, 2), 2);
        EXPECT_EQ(std::string(two, 2), content.substr(0, 2));
        EXPECT_EQ(reader->lookahead(two, 3, 2), 2);
        EXPECT_EQ(std::string(two, 2), content.substr(3, 2));
        EXPECT_EQ(reader->getPos(), 0);

        EXPECT_TRUE(reader->setPos(size - 3));
        EXPECT_EQ(ReadString(*reader, 100), content.substr(content.size() - 3)); // only what remains
        EXPECT_EQ(reader->getPos(), size);
        EXPECT_EQ(ReadString(*reader, 4), "");

        // The end itself is a valid position and one past it is not. A refused setPos leaves the
        // reader where it was.
        EXPECT_TRUE(reader->setPos(size));
        EXPECT_FALSE(reader->setPos(size + 1));
        EXPECT_FALSE(reader->setPos(-1));
        EXPECT_EQ(reader->getPos(), size);

        std::string buffer(4, '\0');
        // Unlike lookahead, a read with a position moves the reader to the end of what it read,
        // here 2 + 4 = 6.
        EXPECT_EQ(reader->read(buffer.data(), 2, 4), 4);
        EXPECT_EQ(buffer, content.substr(2, 4));
        EXPECT_EQ(reader->getPos(), 6);
        EXPECT_EQ(reader->read(buffer.data(), size + 5, 4), 0);
        // A negative position reads nothing and does not move the reader.
        EXPECT_TRUE(reader->setPos(1));
        EXPECT_EQ(reader->read(buffer.data(), -1, 4), 0);
        EXPECT_EQ(reader->lookahead(buffer.data(), -1, 4), 0);
        EXPECT_EQ(reader->getPos(), 1);
        // A negative size counts as a request for nothing, so it must not move the reader
        // backwards.
        EXPECT_EQ(reader->read(buffer.data(), -3), 0);
        EXPECT_EQ(reader->getPos(), 1);
    }
}

TEST(IReaders, SkipClampsResourcesButNotFilesOrBytes)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "ten.bin", "0123456789");
    BinaryReader file(test::PathText(folder / "ten.bin"));
    BinaryReader resource(u"/64000");
    ByteArray bytes("0123456789", 10);
    const int64 resourceSize = resource.size();

    // A resource clamps the new position to the range from 0 to its size, so each of these
    // oversized steps lands on one of the ends.
    EXPECT_EQ(resource.skip(resourceSize + 50), resourceSize);
    EXPECT_EQ(resource.skip(-2 * resourceSize), 0);
    // A file may stand beyond its end, here at 15 of 10 bytes. A step that would go below 0 is not
    // taken at all, so the position stays 15 instead of becoming 0, and the read below finds
    // nothing.
    EXPECT_EQ(file.skip(15), 15);
    EXPECT_EQ(file.skip(-100), 15); // never below 0
    char c;
    EXPECT_EQ(file.read(&c, 1), 0);
    EXPECT_EQ(bytes.skip(15), 15);
    EXPECT_EQ(bytes.read(&c, 1), 0);
    // Added to the current 15, this distance would exceed the range of int64, so the position
    // stops at the largest value.
    EXPECT_EQ(bytes.skip(INT64_MAX), INT64_MAX); // held at the limit, no overflow
}

TEST(BinaryReaderTest, FailedOpensAreLoggedAndReadNothing)
{
    const fs::path folder = test::NewScratchFolder();
    test::LogCapture log;
    // Paths on disk fail with message 14 and embedded names with 17, each filled in with the path
    // as it was given.
    const struct
    {
        String path;
        uint32 line;
    } cases[] = {
        {test::PathText(folder / "missing.bin"), 14},
        {test::PathText(folder), 14}, // a folder is not a file
        {u"/64040", 17},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.path));
        log.clear();
        BinaryReader reader(c.path);
        EXPECT_FALSE(reader.isOpened());
        EXPECT_EQ(reader.size(), 0);
        char byte;
        EXPECT_EQ(reader.read(&byte, 1), 0);
        EXPECT_FALSE(reader.setPos(0));
        EXPECT_FALSE(reader.readAll().isOpened());
        // Counted after the failed reads, so it also shows that using a closed reader adds no
        // lines of its own.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Fail);
        EXPECT_EQ(log.lines()[0].text, FormatWith(Logger::GetMessage(c.line), c.path));
    }
}

TEST(BinaryReaderTest, ReadAllAndSharedCopies)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "empty.bin", "");
    test::WriteFileBytes(folder / "abc.bin", "abcdef");

    // An empty file gives an open array of size 0, which keeps it distinct from the closed array
    // that readAll returns after a failed open.
    const ByteArray empty = BinaryReader(test::PathText(folder / "empty.bin")).readAll();
    EXPECT_TRUE(empty.isOpened());
    EXPECT_EQ(empty.size(), 0);

    BinaryReader reader(test::PathText(folder / "abc.bin"));
    // A copy shares the open file and its position: two bytes read through the copy move the
    // original to 2, and closing the copy closes the original as well.
    BinaryReader copy = reader;
    EXPECT_EQ(ReadString(copy, 2), "ab");
    EXPECT_EQ(reader.getPos(), 2);
    // Although the position is 2, readAll returns the file from its first byte. It leaves the
    // shared position at the end, which the copy sees as 6.
    ByteArray all = reader.readAll();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()), 6), "abcdef");
    EXPECT_EQ(copy.getPos(), 6);
    copy.close();
    EXPECT_FALSE(reader.isOpened());

    ByteArray bytes("xyz", 3);
    ByteArray other = bytes;
    EXPECT_EQ(ReadString(other, 1), "x");
    EXPECT_EQ(bytes.getPos(), 1);
    EXPECT_FALSE(ByteArray(nullptr, 3).isOpened());
    // Copies of a ByteArray share their state too, so a create that fails on a null pointer closes
    // the other copy along with this one, and the old contents are gone from both.
    EXPECT_FALSE(bytes.create(nullptr, 1));
    EXPECT_FALSE(other.isOpened());
    EXPECT_EQ(other.size(), 0);
}

TEST(BinaryWriterTest, BufferedAndDirectWritesKeepTheirOrder)
{
    const fs::path folder = test::NewScratchFolder();
    // The sizes mix writes that can wait in the buffer with one of 70000 bytes. Whatever still
    // waits has to reach the file before a later block is written past it, or the order would
    // break.
    const std::string small = Pattern(10);
    const std::string large = Pattern(65530);
    const std::string huge = Pattern(70000);
    {
        BinaryWriter writer(test::PathText(folder / "a.bin"), OpenMode::Trunc);
        EXPECT_EQ(writer.write(small.data(), small.size()), small.size());
        EXPECT_EQ(writer.size(), 10); // counts bytes still in the buffer
        EXPECT_EQ(writer.write(small.data(), small.size()), small.size());
        EXPECT_EQ(writer.write(large.data(), large.size()), large.size());
        EXPECT_EQ(writer.write(huge.data(), huge.size()), huge.size());
        EXPECT_EQ(writer.getPos(), 20 + 65530 + 70000);
        // Bytes still waiting belong to the old position, so they must not end up at the new one.
        // "XY" then replaces bytes 5 and 6, and the file keeps its length of 135550.
        EXPECT_TRUE(writer.setPos(5));
        EXPECT_FALSE(writer.setPos(writer.size() + 1));
        EXPECT_EQ(writer.write("XY", 2), 2u);
        EXPECT_TRUE(writer.close());
        EXPECT_FALSE(writer.isOpened());
        // A closed writer accepts nothing and says so by returning 0.
        EXPECT_EQ(writer.write("z", 1), 0u);
    }
    std::string expected = small + small + large + huge;
    expected.replace(5, 2, "XY");
    EXPECT_EQ(test::ReadFileBytes(folder / "a.bin"), expected);
}

TEST(BinaryWriterTest, ModesAndParentFolders)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "old.bin", "old content");
    // The rows run in order: the first leaves "new" in old.bin, on which the append after the loop
    // builds. The other rows name files in folders that do not exist yet, so each mode has to
    // create the parents along with the file.
    const struct
    {
        const char* file;
        OpenMode mode;
        const char* before;
        const char* after;
    } cases[] = {
        {"old.bin", OpenMode::Trunc, "old content", "new"},
        {"n1/n2/trunc.bin", OpenMode::Trunc, nullptr, "new"},
        {"n3/append.bin", OpenMode::Append, nullptr, "new"},
        {"n4/replace.bin", OpenMode::Replace, nullptr, "new"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        BinaryWriter writer(test::PathText(folder / c.file), c.mode);
        ASSERT_TRUE(writer.isOpened());
        EXPECT_EQ(writer.write("new", 3), 3u);
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(test::ReadFileBytes(folder / c.file), c.after);
    }
    BinaryWriter append(test::PathText(folder / "old.bin"), OpenMode::Append);
    // Positions count from the beginning of the file, not from the first appended byte, so an
    // appending writer starts at the old length of 3.
    EXPECT_EQ(append.getPos(), 3);
    append.write("+", 1);
    EXPECT_TRUE(append.close());
    EXPECT_EQ(test::ReadFileBytes(folder / "old.bin"), "new+");
}

TEST(BinaryWriterTest, ReplaceKeepsTheOldFileUntilClose)
{
    const fs::path folder = test::NewScratchFolder();
    const fs::path target = folder / "chart.txt";
    test::WriteFileBytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    // The writer is opened through this link and has to replace the file behind it. Renaming a new
    // file over the given path would destroy the link and leave chart.txt as it was.
    fs::create_symlink(target, folder / "link.txt");

    BinaryWriter writer(test::PathText(folder / "link.txt"), OpenMode::Replace);
    ASSERT_EQ(writer.write("new content", 11), 11u);
    // A flush succeeds without showing the new content under the target's name; that happens on
    // close, so a writer abandoned earlier does not leave a half-written chart.
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    EXPECT_TRUE(writer.close());

    EXPECT_EQ(test::ReadFileBytes(target), "new content");
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    // The mode is 0640 before and after. A file created anew would not have it by itself, so it
    // has to be carried over from the old one.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2); // no leftovers
}

TEST(BinaryWriterTest, FailedWritesAreReportedAndSticky)
{
    const std::string huge = Pattern(70000);
    const fs::path folder = test::NewScratchFolder();
    const fs::path kept = folder / "kept.bin";
    test::WriteFileBytes(kept, "old");
    // A full device for the writers in place, a full disk for the one that
    // replaces a file.
    const struct
    {
        OpenMode mode;
        String path;
    } cases[] = {
        {OpenMode::Trunc, u"/dev/full"},
        {OpenMode::Append, u"/dev/full"},
        {OpenMode::Replace, test::PathText(kept)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Set before the writers open and kept for both of them. The device needs no such help:
        // Linux lets /dev/full be opened but fails writes to it as if no space were left.
        const test::FileSizeLimit full(0);
        BinaryWriter buffered(c.path, c.mode);
        ASSERT_TRUE(buffered.isOpened());
        EXPECT_EQ(buffered.write("abc", 3), 3u); // only buffered so far
        // The waiting bytes are first written here, so this is where the error shows. It is then
        // remembered: the next write takes nothing and close fails too, so a caller who checks
        // close alone still learns of it.
        EXPECT_FALSE(buffered.flush());
        EXPECT_EQ(buffered.write("abc", 3), 0u);
        EXPECT_FALSE(buffered.close());

        BinaryWriter direct(c.path, c.mode);
        // This block is too large to wait, so the write itself fails and returns 0 instead of a
        // partial count.
        EXPECT_EQ(direct.write(huge.data(), huge.size()), 0u);
        EXPECT_FALSE(direct.close());
    }
    EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character); // never replaced
    // The failed replacements must not touch the old file, even though close was called on both
    // writers.
    EXPECT_EQ(test::ReadFileBytes(kept), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // no leftovers
}

// What is not a regular file, or is marked read-only by its mode (whoever
// runs the test, root included), is refused before anything is opened: a
// FIFO without a reader would block the open for ever.
TEST(BinaryWriterTest, ReplaceRefusesAnythingButAWritableRegularFile)
{
    const fs::path folder = test::NewScratchFolder();
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    test::WriteFileBytes(folder / "read-only.txt", "old");
    fs::permissions(folder / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    fs::create_symlink(folder / "read-only.txt", folder / "link.txt");
    // Counts afresh on each call, so the number from before the loop can be compared with the one
    // after it. The folder starts with four entries: the FIFO, the folder, the file and the link.
    const auto entries = [&] { return std::distance(fs::directory_iterator(folder), fs::directory_iterator()); };
    const auto before = entries();

    const struct
    {
        String path;
        // The type expected after the attempt. As fs::status follows links, the row for the link
        // gives the type of its target, and the link itself is checked after the loop.
        fs::file_type type;
    } cases[] = {
        {test::PathText(folder / "folder"), fs::file_type::directory},
        {u"/dev/full", fs::file_type::character},
        {test::PathText(folder / "read-only.txt"), fs::file_type::regular},
        {test::PathText(folder / "link.txt"), fs::file_type::regular},
        {test::PathText(folder / "fifo"), fs::file_type::fifo},
    };
    test::LogCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.path));
        log.clear();
        BinaryWriter writer(c.path, OpenMode::Replace);
        EXPECT_FALSE(writer.isOpened());
        EXPECT_EQ(writer.write("new", 3), 0u);
        EXPECT_FALSE(writer.close());
        EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(20), c.path)));
        EXPECT_EQ(fs::status(ToUTF8(c.path)).type(), c.type);
    }
    EXPECT_EQ(test::ReadFileBytes(folder / "read-only.txt"), "old");
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(entries(), before); // no new file left beside any of them
}

TEST(BinaryWriterTest, OpenFailuresAreLogged)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "plain.txt", "x");
    test::LogCapture log;
    // Since plain.txt is a file, no folder can be created below it, and opening has to fail in
    // each of the three modes.
    const String belowFile = test::PathText(folder / "plain.txt" / "sub" / "out.bin");
    for (const OpenMode mode : {OpenMode::Trunc, OpenMode::Append, OpenMode::Replace})
    {
        log.clear();
        BinaryWriter writer(belowFile, mode);
        EXPECT_FALSE(writer.isOpened());
        EXPECT_EQ(writer.write("abc", 3), 0u);
        // A writer that never opened reports failure from flush and close as well, so code that
        // checks only at the end still notices.
        EXPECT_FALSE(writer.flush());
        EXPECT_FALSE(writer.close());
        EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(20), belowFile)));
    }
    log.clear();
    // A path of this form names an embedded resource, which can be read but not written. It fails
    // with the same message as a path on disk.
    BinaryWriter embedded(u"/2000", OpenMode::Trunc);
    EXPECT_FALSE(embedded.isOpened());
    EXPECT_TRUE(log.contains(LogLevel::Fail, FormatWith(Logger::GetMessage(20), u"/2000")));
    EXPECT_EQ(test::ReadFileBytes(folder / "plain.txt"), "x");
}

TEST(ByteArrayTest, SaveReportsWhetherTheFileWasWritten)
{
    const fs::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "plain.txt", "x");
    const ByteArray bytes("payload", 7);
    // The folder "out" does not exist yet, so save has to create it.
    EXPECT_TRUE(bytes.save(test::PathText(folder / "out" / "a.bin")));
    EXPECT_EQ(test::ReadFileBytes(folder / "out" / "a.bin"), "payload");
    // An array without bytes still has to produce a file. The last check of this test shows the
    // other side: with no bytes to write, a path that cannot be created is still a failure.
    EXPECT_TRUE(ByteArray(Array<uint8>{}).save(test::PathText(folder / "empty.bin")));
    EXPECT_TRUE(fs::exists(folder / "empty.bin"));

    test::LogCapture log;
    // So few bytes may wait in a buffer, in which case the error comes up only when they are
    // written out. The result of save has to include that step.
    EXPECT_FALSE(bytes.save(u"/dev/full"));
    EXPECT_FALSE(bytes.save(test::PathText(folder / "plain.txt" / "a.bin")));
    EXPECT_FALSE(ByteArray(Array<uint8>{}).save(test::PathText(folder / "plain.txt" / "b.bin")));
}

TEST(MemoryWriterTest, OverwritingKeepsTheRestAndTakeBytesMoves)
{
    MemoryWriter writer;
    EXPECT_TRUE(writer.isOpened());
    EXPECT_EQ(writer.write("0123456789", 10), 10u);
    EXPECT_TRUE(writer.setPos(2));
    // Writing in the middle replaces bytes without cutting off what follows: the contents become
    // "01abc56789", with the position at 5 and the size still 10.
    EXPECT_EQ(writer.write("abc", 3), 3u);
    EXPECT_EQ(writer.getPos(), 5);
    EXPECT_EQ(writer.size(), 10);
    EXPECT_TRUE(writer.setPos(8));
    // From position 8, two bytes overwrite and the third extends the contents, so the size becomes
    // 11 and position 12 is one too far.
    EXPECT_EQ(writer.write("XYZ", 3), 3u);
    EXPECT_FALSE(writer.setPos(12));
    EXPECT_EQ(writer.write(Array<uint8>{}), 0u);

    // The contents pass to the array and the writer is left empty at position 0, so its size has
    // to be asked for before this call.
    ByteArray bytes = writer.takeBytes();
    EXPECT_TRUE(bytes.isOpened());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(bytes.size())),
              "01abc567XYZ");
    EXPECT_EQ(writer.size(), 0);
    EXPECT_EQ(writer.getPos(), 0);
}
