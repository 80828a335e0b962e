// The parts of a path, worked out from its text and the full path.
#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/FileSystem.hpp"

#include "platform/system/Paths.hpp"

namespace sorv::FileSystem {

namespace {

// "/"-separated components with "." dropped and ".." taking one back (never
// above the root).
String LexicallyNormal(const String& absolute)
{
    // The views point into `absolute`, so its text must stay alive and unchanged until the result
    // is built. Traced: "/a/./b/../c" pushes a, skips ".", pushes b, takes it back at ".." and
    // pushes c, giving "/a/c".
    Array<StringView> parts;
    const StringView text(absolute);
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(u'/', start);
        if (end == StringView::npos)
        {
            end = text.size();
        }
        const StringView part = text.substr(start, end - start);
        if (part == u"..")
        {
            if (!parts.empty())
            {
                parts.pop_back();
            }
        }
        else if (!part.empty() && part != u".")
        {
            parts.push_back(part);
        }
        start = end + 1;
    }
    String result;
    result.reserve(absolute.size());
    for (const StringView part : parts)
    {
        result += u'/';
        result += part;
    }
    // A text ending in "/", "/." or "/.." can only name a folder, so the slash lost in splitting
    // is put back: "/a/b/.." becomes "/a/". An empty result is the root, which also gets a single
    // "/".
    const bool namesFolder = text.ends_with(u"/") || text.ends_with(u"/.") || text.ends_with(u"/..");
    if (result.isEmpty() || namesFolder)
    {
        result += u'/';
    }
    return result;
}

} // namespace

// Asks the disk only when the slash is missing; a path that is no existing folder comes back
// unchanged.
FilePath NormalizePath(const FilePath& path)
{
    if (!path.endsWith(u"/") && IsDirectory(path))
    {
        return path + u'/';
    }
    return path;
}

// An existing folder comes back with a final "/", which FileName and ParentPath strip again. The
// ".." parts are resolved in the text alone, before the disk is asked anything.
FilePath FullPath(const FilePath& path)
{
    if (path.isEmpty() || IsEmbeddedPathSyntax(path))
    {
        return path;
    }
    if (path.front() == u'/')
    {
        return NormalizePath(LexicallyNormal(path));
    }
    const std::string workingDirectory = platform::CurrentDirectory();
    // Without this check the joined text would begin with "/" and pass for a path from the root.
    if (workingDirectory.empty())
    {
        return {};
    }
    return NormalizePath(LexicallyNormal(FromUTF8(workingDirectory) + u'/' + path));
}

// Letter case is kept: the result is exactly that of FullPath.
FilePath LowercasedFullPath(const FilePath& path)
{
    return FullPath(path);
}

FilePath FileName(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        return path;
    }
    const FilePath full = FullPath(path);
    if (full.isEmpty())
    {
        return {};
    }
    // `back()` needs a non-empty text, which the check above ensures. For the root "/" nothing is
    // left after the strip, and the name is empty.
    StringView text(full);
    if (text.back() == u'/')
    {
        text.remove_suffix(1);
    }
    const std::size_t slash = text.rfind(u'/');
    return String(slash == StringView::npos ? text : text.substr(slash + 1));
}

// Cuts at the last dot only: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
FilePath BaseName(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        return path;
    }
    const FilePath name = FileName(path);
    const std::size_t dot = name.lastIndexOf(u'.');
    return dot == String::npos ? name : name.substr(0, dot);
}

// Works on the text as given, without FullPath, so neither the disk nor the working directory
// matters. "a.tar.GZ" gives "gz"; "a." gives an empty text.
String Extension(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        return {};
    }
    const std::size_t dot = path.lastIndexOf(u'.');
    if (dot == String::npos)
    {
        return {};
    }
    // A dot before the last slash belongs to a folder: "conf.d/hosts" has no extension.
    const std::size_t slash = path.lastIndexOf(u'/');
    if (slash != String::npos && dot < slash)
    {
        return {};
    }
    return path.substr(dot + 1).lowercased();
}

// The final slash goes first, so "/a/b" and the folder "/a/b/" both give "/a/". The root has no
// parent and gives an empty path.
FilePath ParentPath(const FilePath& path)
{
    if (path.isEmpty() || IsEmbeddedPathSyntax(path))
    {
        return {};
    }
    const FilePath full = FullPath(path);
    StringView text(full);
    if (!text.empty() && text.back() == u'/')
    {
        text.remove_suffix(1);
    }
    const std::size_t slash = text.rfind(u'/');
    return slash == StringView::npos ? FilePath() : FilePath(String(text.substr(0, slash + 1)));
}

FilePath VolumePath(const FilePath& path)
{
    if (path.isEmpty() || IsEmbeddedPathSyntax(path))
    {
        return {};
    }
    const FilePath full = FullPath(path);
    return full.isEmpty() ? FilePath() : FromUTF8(platform::MountPointOf(ToUTF8(full)));
}

} // namespace sorv::FileSystem
