/*
 * Runs FindNamedFile against a made-up disk to show how a name written for another system is
 * matched: backslashes count as separators and the case of ASCII letters is ignored. FakeDisk
 * supplies the two views that the lookup gets through IFolderListing, an exact test for a file and
 * the names inside a folder. A name that leads to no file gives an empty path.
 */
#include "engine/core/NamedFileLookup.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace sorv;

namespace {

// Folders and files of a made-up disk, with case-sensitive names.
class FakeDisk final : public IFolderListing
{
public:
    FakeDisk(std::initializer_list<const char16_t*> files)
    {
        for (const char16_t* file : files)
        {
            const String path(file);
            m_files.insert(path);
            // The search starts at 1 to pass over the leading slash. For /c/Music/Track 1.OGG,
            // folder /c/ gets the name Music and folder /c/Music/ gets Track 1.OGG; the keys keep
            // their final slash, so names() must be asked with it.
            for (std::size_t slash = path.indexOf(u'/', 1); slash != String::npos;
                 slash = path.indexOf(u'/', slash + 1))
            {
                const String folder = path.substr(0, slash + 1);
                const std::size_t next = path.indexOf(u'/', slash + 1);
                m_names[folder].insert(path.substr(slash + 1, next == String::npos ? String::npos : next - slash - 1));
            }
        }
    }

    bool isFile(const String& path) const override { return m_files.count(path) != 0; }
    Array<String> names(const String& folder) const override
    {
        const auto it = m_names.find(folder);
        return it == m_names.end() ? Array<String>() : Array<String>(it->second.begin(), it->second.end());
    }

private:
    std::set<String> m_files;
    std::map<String, std::set<String>> m_names;
};

} // namespace

TEST(NamedFileLookup, FindsFilesNamedOnOtherSystems)
{
    // The y below x.ogg makes x.ogg a listed name that isFile() denies.
    const FakeDisk disk{u"/c/song.ogg", u"/c/Music/Track 1.OGG", u"/c/both/a.ogg", u"/c/both/A.ogg", u"/c/dir/x.ogg/y"};
    struct Case
    {
        const char16_t* name;
        const char16_t* found;
    } cases[] = {
        {u"song.ogg", u"/c/song.ogg"},
        {u"SONG.OGG", u"/c/song.ogg"},
        {u"music\\track 1.ogg", u"/c/Music/Track 1.OGG"},
        {u"Music/Track 1.OGG", u"/c/Music/Track 1.OGG"},
        {u"./music/TRACK 1.ogg", u"/c/Music/Track 1.OGG"},
        // An exact spelling wins over one that differs in case.
        {u"both/A.ogg", u"/c/both/A.ogg"},
        {u"BOTH/a.ogg", u"/c/both/a.ogg"},
        {u"missing.ogg", u""},
        {u"", u""},
        {u"dir/x.ogg", u""}, // a folder is no song
        // Case-insensitive for ASCII letters only.
        {u"ｓong.ogg", u""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FindNamedFile(u"/c/", c.name, disk), c.found) << String(c.name).narrow();
    }
}
