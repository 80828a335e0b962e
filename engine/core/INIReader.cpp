/*
 * Loads a settings file into a sorted table and answers lookups from memory. `open` resets the
 * state, reads lines through a TextReader, lets ParseINI build the table and takes it over only on
 * success. The typed getters all go through getValue, which searches the table by halving. The
 * state sits in one shared object, so opening a file through one reader also changes what its
 * copies see.
 */
#include "engine/core/INIReader.hpp"

#include "engine/core/FileMonitor.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/INIParser.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/ParseBool.hpp"
#include "engine/core/TextReader.hpp"

#include <algorithm>

namespace sorv {

namespace {

// Message-table lines of the "-INIReader" section.
constexpr uint32 IniOpenFailedLine = 41;
constexpr uint32 ReadFailedLine = 42;

uint32 SyntaxErrorLine(INISyntaxError error)
{
    switch (error)
    {
    case INISyntaxError::UnmatchedBracket:
        return 44;
    case INISyntaxError::DuplicateSectionName:
        return 45;
    case INISyntaxError::EqualsNotFound:
        return 46;
    case INISyntaxError::KeyExpected:
        return 47;
    case INISyntaxError::DuplicateKeyName:
    case INISyntaxError::LineTooLong:
    case INISyntaxError::None:
        break;
    }
    return 48;
}

} // namespace

// The state that copies of a reader share.
class INIReader::CINIReader
{
public:
    // Must stay in the order ParseINI sorted it, or getValue misses keys.
    Array<INIEntry> entries;
    // Set only after a successful parse; empty otherwise.
    FilePath path;
    // Kept for the reader's life when asked for; nothing reloads the file.
    FileMonitor monitor;
    bool opened = false;
};

INIReader::INIReader() : m_impl(std::make_shared<CINIReader>())
{
}

// Delegates to the default constructor first, because `open` writes through `m_impl`.
INIReader::INIReader(const FilePath& path, bool monitorChanges) : INIReader()
{
    // The object tells through isOpened().
    static_cast<void>(open(path, monitorChanges));
}

bool INIReader::open(const FilePath& path, bool monitorChanges)
{
    CINIReader& impl = *m_impl;
    // The old contents go before anything can fail, so a failed `open` leaves an empty, unopened
    // reader and not the previous file's values.
    impl.entries.clear();
    impl.path.clear();
    impl.monitor.release();
    impl.opened = false;

    TextReader reader(path);
    if (!reader.isOpened())
    {
        Logger::WriteMessage(LogLevel::Fail, IniOpenFailedLine, path);
        return false;
    }
    if (monitorChanges)
    {
        // A path that cannot be watched is logged by the monitor; the file
        // is read all the same, only its changes go unseen.
        static_cast<void>(impl.monitor.monitor(path));
    }
    // Kept one unit past the longest line allowed, so the parser sees that
    // a longer line was one.
    reader.setLineLimit(INIMaxLineLength + 1);
    // The lambda may hold `reader` by reference because ParseINI has finished with it when it
    // returns.
    INIParseResult parsed = ParseINI([&reader](String& line) { return reader.readLine(line); });
    // Handled apart from the other errors, since its message also names the length limit.
    if (parsed.error == INISyntaxError::LineTooLong)
    {
        Logger::Write(LogLevel::Fail, FormatWith(u"INIReader \"{}\"({}): error: line longer than {} characters",
                                                 reader.fullPath(), parsed.errorLine, INIMaxLineLength));
        Logger::WriteMessage(LogLevel::Fail, ReadFailedLine, path);
        return false;
    }
    if (parsed.error != INISyntaxError::None)
    {
        Logger::WriteMessage(LogLevel::Fail, SyntaxErrorLine(parsed.error), reader.fullPath(), parsed.errorLine);
        Logger::WriteMessage(LogLevel::Fail, ReadFailedLine, path);
        return false;
    }
    impl.entries = std::move(parsed.entries);
    impl.path = path;
    impl.opened = true;
    return true;
}

bool INIReader::isOpened() const
{
    return m_impl->opened;
}

// The comparison must match the one ParseINI sorts with. `lower_bound` gives the first key not
// less than the one sought, so equality is checked as well: with "a" and "c" stored, a search for
// "b" stops at "c".
Optional<String> INIReader::getValue(StringView key) const
{
    const Array<INIEntry>& entries = m_impl->entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                        [](const INIEntry& entry, StringView k) { return StringView(entry.key) < k; });
    if (found == entries.end() || StringView(found->key) != key)
    {
        return {};
    }
    return found->value;
}

template <> Optional<String> INIReader::getOptional<String>(StringView key) const
{
    return getValue(key);
}

// A missing key and a value that is no boolean both give none; getValue tells them apart.
template <> Optional<bool> INIReader::getOptional<bool>(StringView key) const
{
    const Optional<String> value = getValue(key);
    return value.hasValue() ? ParseBool(value.value()) : Optional<bool>();
}

// An absent key and an empty value look the same here; use getValue where the difference matters.
String INIReader::get(StringView key) const
{
    const Optional<String> value = getValue(key);
    return value.hasValue() ? value.value() : String();
}

} // namespace sorv
