/*
 * Finds a named file below a folder, first as written, then by walking its components and
 * replacing each with the folder's own spelling. For "songs/" and "BGM\Intro.OGG" the walk can end
 * at "songs/bgm/intro.ogg".
 */
#include "engine/core/NamedFileLookup.hpp"

namespace sorv {

namespace {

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
        // Only the first loose match is kept, and the loop goes on because an exact one may still
        // follow.
        if (found.isEmpty() && name.lowercased() == wanted)
        {
            found = name;
        }
    }
    return found;
}

} // namespace

String FindNamedFile(const String& folder, const String& name, const IFolderListing& listing)
{
    if (name.isEmpty())
    {
        return String();
    }
    const String relative = name.replaced(u'\\', u'/');
    const String asWritten = folder + relative;
    if (listing.isFile(asWritten))
    {
        return asWritten;
    }
    String path = folder;
    for (const String& component : relative.split(u'/'))
    {
        if (component.isEmpty() || component == u".")
        {
            continue;
        }
        if (!path.isEmpty() && !path.endsWith(u"/"))
        {
            path += u'/';
        }
        // Taken over as written, since folder listings do not contain "..".
        if (component == u"..")
        {
            path += component;
            continue;
        }
        const String entry = MatchEntry(listing.names(path.isEmpty() ? String(u".") : path), component);
        if (entry.isEmpty())
        {
            return String();
        }
        path += entry;
    }
    // The last component may have matched a folder, so the result is checked once more.
    return listing.isFile(path) ? path : String();
}

} // namespace sorv
