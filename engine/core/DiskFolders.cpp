/*
 * Lists folders and tests files on the real disk, through one stateless object made on first use
 * and shared from then on.
 */
#include "engine/core/NamedFileLookup.hpp"

#include "engine/core/FileSystem.hpp"

#include <filesystem>
#include <system_error>

namespace sorv {

namespace {

class DiskFolderListing final : public IFolderListing
{
public:
    bool isFile(const String& path) const override { return FileSystem::IsFile(path); }

    Array<String> names(const String& folder) const override
    {
        Array<String> result;
        std::error_code error;
        std::filesystem::directory_iterator entry(std::filesystem::path(ToUTF8(folder)), error);
        // The error_code forms of the constructor and increment report instead of throwing: a
        // missing folder gives an empty array, and an error midway ends the loop with the names
        // gathered so far.
        for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        {
            result.push_back(FromUTF8(entry->path().filename().string()));
        }
        return result;
    }
};

} // namespace

const IFolderListing& DiskFolders()
{
    static const DiskFolderListing listing;
    return listing;
}

} // namespace sorv
