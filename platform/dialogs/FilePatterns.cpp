/*
 * Tests file names against a list of patterns and completes a typed name from the list's first
 * pattern. MatchesFilePatterns cuts the list at each ";" and stops at the first piece that
 * matches, while WithPatternExtension looks at the first piece and the path's last component. Both
 * work on views of the caller's text and keep no state.
 */
#include "platform/dialogs/FilePatterns.hpp"

namespace sorv::platform::dialogs {

namespace {

// Bytes outside A to Z pass unchanged, so UTF-8 sequences stay whole and the locale has no say.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Past one UTF-8 character from i.
std::size_t NextCharacter(std::string_view text, std::size_t i)
{
    // From the first byte of E3 81 82 this moves 3, past both continuation bytes.
    ++i;
    while (i < text.size() && IsContinuationByte(text[i]))
    {
        ++i;
    }
    return i;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

// Wildcard matching without recursion: after a mismatch the last "*" takes
// one more character, so a name is scanned in time proportional to its
// length times the pattern's.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*")
    {
        return true;
    }
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            // The star starts by matching nothing; both positions are kept for a retry.
            starPattern = p++;
            starName = n;
        }
        else if (p < pattern.size() && pattern[p] == '?')
        {
            ++p;
            n = NextCharacter(name, n);
        }
        else if (p < pattern.size() && FoldCase(pattern[p]) == FoldCase(name[n]))
        {
            ++p;
            ++n;
        }
        else if (starPattern != std::string_view::npos)
        {
            // "a.txt.txt" with "*.txt": the first ".txt" uses up the pattern with text left over,
            // so the star grows until it holds "a.txt" and the second ".txt" ends the name.
            p = starPattern + 1;
            starName = NextCharacter(name, starName);
            n = starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up; stars left over match nothing.
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}

std::string_view FirstPattern(std::string_view patterns)
{
    return Trimmed(patterns.substr(0, patterns.find(';')));
}

} // namespace

bool MatchesFilePatterns(std::string_view name, std::string_view patterns)
{
    while (true)
    {
        const std::size_t end = patterns.find(';');
        const std::string_view pattern = Trimmed(patterns.substr(0, end));
        // An empty piece, as after the ";" in "*.jpg;", would match an empty name.
        if (!pattern.empty() && MatchesPattern(name, pattern))
        {
            return true;
        }
        if (end == std::string_view::npos)
        {
            return false;
        }
        patterns.remove_prefix(end + 1);
    }
}

std::string WithPatternExtension(const std::string& path, std::string_view patterns)
{
    const std::string_view pattern = FirstPattern(patterns);
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.")
    {
        return path;
    }
    const std::string_view extension = pattern.substr(2);
    if (extension.find_first_of("*?") != std::string_view::npos)
    {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // The search starts after the last slash, so the dot in "/a.b/chart" does not count, but a
    // leading one does: ".profile" stays as it is.
    if (name.empty() || name.find('.') != std::string_view::npos)
    {
        return path;
    }
    return path + "." + std::string(extension);
}

} // namespace sorv::platform::dialogs
