/*
 * Resolves a name written with either slash to an existing file, first as spelled, then one
 * component at a time through folder listings, ignoring case. The path grows with the entries'
 * real spelling, and one unmatched component ends the search.
 */
#include "app/chart/ChartFileLookup.hpp"

namespace sorv
{

namespace
{

// The entry of the folder that spells `component`, exactly when there is
// one, else the first that matches case-insensitively; empty when none.
String MatchEntry(const Array<String>& names, const String& component)
{
    const String wanted = component.lowercased();
    String found;
    for (const String& name : names)
    {
        if (name == component)
        {
            return name;
        }
        // The loop goes on after this match, because an exact one may still follow and wins over
        // it.
        if (found.isEmpty() && name.lowercased() == wanted)
        {
            found = name;
        }
    }
    return found;
}

} // namespace

String FindChartFile(const String& folder, const String& name, const IFolderListing& listing)
{
    if (name.isEmpty())
    {
        return String();
    }
    const String relative = name.replaced(u'\\', u'/');
    // Joined without a separator, so a folder that is not empty has to end in one.
    const String asWritten = folder + relative;
    if (listing.isFile(asWritten))
    {
        return asWritten;
    }
    String path = folder;
    const Array<String> components = relative.split(u'/');
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const String& component = components[i];
        const bool last = i + 1 == components.size();
        if (component.isEmpty() || component == u"." || component == u"..")
        {
            path += component;
        }
        else
        {
            const String entry = MatchEntry(listing.names(path.isEmpty() ? String(u".") : path), component);
            if (entry.isEmpty())
            {
                return String();
            }
            path += entry;
        }
        if (!last)
        {
            path += u'/';
        }
    }
    // The last entry matched may be a folder, hence the test.
    return listing.isFile(path) ? path : String();
}

} // namespace sorv
