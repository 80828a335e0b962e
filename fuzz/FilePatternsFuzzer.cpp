// File names from the file system against the dialogs' filter patterns: the
// input is the patterns, a NUL, then the name. No name and no pattern text
// may crash the matcher or make it slow, "*.*" matches every name, and an
// extension is only ever added to a path.
#include "platform/dialogs/FilePatterns.hpp"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view patterns = input.substr(0, split);
    const std::string name(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    namespace pd = sorv::platform::dialogs;
    pd::MatchesFilePatterns(name, patterns);
    if (!pd::MatchesFilePatterns(name, "*.*") || !pd::MatchesFilePatterns(name, "*"))
    {
        std::abort();
    }
    const std::string extended = pd::WithPatternExtension(name, patterns);
    if (extended.compare(0, name.size(), name) != 0)
    {
        std::abort();
    }
    return 0;
}
