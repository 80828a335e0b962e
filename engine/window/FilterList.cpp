/*
 * Converts filters to and from flat text. The two directions use different separators, a line
 * break in Text and a NUL in FromPairs, so the output of one is not input for the other.
 */
#include "engine/window/FilterList.hpp"

namespace sorv::FilterList {

String Text(const Array<FileFilter>& filters)
{
    String text;
    for (const FileFilter& filter : filters)
    {
        text += filter.description;
        text += u'\n';
        text += filter.pattern;
        text += u'\n';
    }
    // Marks the end of the list; an empty array gives this one line break alone.
    text += u'\n';
    return text;
}

Array<FileFilter> FromPairs(StringView pairs)
{
    Array<FileFilter> filters;
    const auto next = [&pairs]() -> StringView
    {
        const std::size_t end = pairs.find(u'\0');
        const StringView item = pairs.substr(0, end);
        // Without a closing NUL the rest is taken whole; npos + 1 would wrap to 0, remove nothing
        // and keep the loop running.
        pairs.remove_prefix(end == StringView::npos ? pairs.size() : end + 1);
        return item;
    };
    while (!pairs.empty())
    {
        const StringView description = next();
        if (description.empty())
        {
            break;
        }
        const StringView pattern = next();
        if (pattern.empty())
        {
            break;
        }
        // Made whole, then moved in: optimising GCC 12 takes strings moved
        // straight into the vector's storage for uninitialised (a false
        // -Wmaybe-uninitialized).
        filters.push_back(FileFilter(String(description), String(pattern)));
    }
    return filters;
}

} // namespace sorv::FilterList
