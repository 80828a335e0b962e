/*
 * Finds an included file by splitting its name into parts and walking down from each folder one
 * part at a time, so that letter case can be corrected at every level. Resolve does the walk and
 * asks Entry for each named part. Errors of the file system go into an error_code and count as not
 * found.
 */
#include "platform/gpu/translator/IncludeLookup.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace sorv::platform::gpu::translator {

namespace {

namespace fs = std::filesystem;

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    // Lowered by hand, so the result does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The entry of the folder named part: exactly, else in another case.
std::optional<fs::path> Entry(const fs::path& folder, const std::string& part)
{
    std::error_code error;
    if (fs::exists(folder / part, error))
    {
        return folder / part;
    }
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (SameWithoutCase(name, part))
        {
            matches.push_back(name);
        }
    }
    if (matches.empty())
    {
        return std::nullopt;
    }
    // Directories are listed in no fixed order; the smallest name makes the choice repeatable. For
    // "A.H", "A.h" wins over "a.h".
    return folder / *std::min_element(matches.begin(), matches.end());
}

std::optional<fs::path> Resolve(fs::path at, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts)
    {
        // Empty parts come from doubled slashes and from the leading one of an absolute name.
        if (part.empty() || part == ".")
        {
            continue;
        }
        if (part == "..")
        {
            // Appended as it is, so the file system resolves it, through symbolic links too.
            at /= part;
            continue;
        }
        std::optional<fs::path> entry = Entry(at, part);
        if (!entry)
        {
            return std::nullopt;
        }
        at = std::move(*entry);
    }
    std::error_code error;
    return fs::is_regular_file(at, error) ? std::optional(at) : std::nullopt;
}

} // namespace

std::optional<fs::path> FindInclude(std::string_view name, std::span<const fs::path> folders)
{
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::vector<std::string> parts;
    // The last part has no slash after it, so end becomes the size and start passes it: "inc/a.h"
    // gives "inc" and "a.h". An empty name gives one empty part, which leads to the folder itself
    // and is not a regular file.
    for (std::size_t start = 0; start <= slashed.size();)
    {
        const std::size_t end = std::min(slashed.find('/', start), slashed.size());
        parts.push_back(slashed.substr(start, end - start));
        start = end + 1;
    }
    if (!slashed.empty() && slashed.front() == '/')
    {
        return Resolve("/", parts);
    }
    for (const fs::path& folder : folders)
    {
        if (std::optional<fs::path> found = Resolve(folder.empty() ? fs::path(".") : folder, parts))
        {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace sorv::platform::gpu::translator
