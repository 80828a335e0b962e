/*
 * Walks the line once, collecting one argument in current and storing it at an unquoted blank or
 * at the end. inArgument is tracked apart from the text collected. That way an empty pair of
 * quotes still yields an empty argument, while a run of blanks yields none.
 */
#include "engine/core/WindowsCommandLine.hpp"

namespace sorv {

std::vector<String> SplitWindowsCommandLine(StringView commandLine)
{
    std::vector<String> arguments;
    String current;
    bool inArgument = false;
    bool quoted = false;
    const std::size_t size = commandLine.size();
    std::size_t i = 0;
    while (i < size)
    {
        const char16_t c = commandLine[i];
        if (!quoted && (c == u' ' || c == u'\t'))
        {
            if (inArgument)
            {
                arguments.push_back(current);
                current = String();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\')
        {
            std::size_t backslashes = 0;
            while (i < size && commandLine[i] == u'\\')
            {
                ++backslashes;
                ++i;
            }
            // Three backslashes and a quote give one backslash and a literal quote, consumed here.
            // Two and a quote give one backslash, and the quote is left for the next round, which
            // treats it as grouping.
            if (i < size && commandLine[i] == u'"')
            {
                current.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1)
                {
                    current.push_back(u'"');
                    ++i;
                }
            }
            else
            {
                current.append(backslashes, u'\\');
            }
            continue;
        }
        if (c == u'"')
        {
            if (quoted && i + 1 < size && commandLine[i + 1] == u'"')
            {
                current.push_back(u'"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.push_back(c);
        ++i;
    }
    if (inArgument)
    {
        arguments.push_back(current);
    }
    return arguments;
}

} // namespace sorv
