/*
 * Pulls lines one at a time from a callback and builds a flat table of keys and values, so it
 * needs no knowledge of files. The current section name prefixes each key until the next header.
 * The first error ends the parse and discards what was gathered; otherwise the table is sorted at
 * the end, which the binary search in INIReader::getValue relies on.
 */
#include "engine/core/INIParser.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorv {

INIParseResult ParseINI(const std::function<bool(String& line)>& readLine)
{
    INIParseResult result;
    std::unordered_set<String> sectionNames;
    std::unordered_set<String> keysInSection;
    String section;
    String raw;
    uint32 lineNumber = 0;
    // Clearing the entries means a caller never sees half a table. `lineNumber` is captured by
    // reference, so it is the line being parsed when the error is found.
    const auto fail = [&](INISyntaxError error)
    {
        result.entries.clear();
        result.error = error;
        result.errorLine = lineNumber;
        return result;
    };
    while (readLine(raw))
    {
        ++lineNumber;
        // Measured before trimming, so surrounding blanks count too.
        if (raw.size() > INIMaxLineLength)
        {
            return fail(INISyntaxError::LineTooLong);
        }
        const String line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
        {
            continue;
        }
        if (line.front() == u'[')
        {
            const std::size_t close = line.indexOf(u']');
            if (close == String::npos)
            {
                return fail(INISyntaxError::UnmatchedBracket);
            }
            String name = line.substr(1, close - 1).trimmed();
            if (!sectionNames.insert(name).second)
            {
                return fail(INISyntaxError::DuplicateSectionName);
            }
            section = std::move(name);
            // Key names need to differ only within their section. As a section name cannot come
            // twice, the old set is no longer needed.
            keysInSection.clear();
            continue;
        }
        const std::size_t equals = line.indexOf(u'=');
        if (equals == String::npos)
        {
            return fail(INISyntaxError::EqualsNotFound);
        }
        // The line is already trimmed, so an empty key can only show as "=" in first place; " = 5"
        // arrives here as "= 5".
        if (equals == 0)
        {
            return fail(INISyntaxError::KeyExpected);
        }
        String name = line.substr(0, equals).trimmed();
        if (!keysInSection.insert(name).second)
        {
            return fail(INISyntaxError::DuplicateKeyName);
        }
        // Under "[Window]", the line "width = 80" is stored as "Window.width" with the value "80".
        String key = section.isEmpty() ? std::move(name) : section + u'.' + name;
        result.entries.push_back({std::move(key), line.substr(equals + 1).trimmed()});
    }
    std::sort(result.entries.begin(), result.entries.end(),
              [](const INIEntry& a, const INIEntry& b) { return a.key < b.key; });
    return result;
}

} // namespace sorv
