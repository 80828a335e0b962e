/*
 * Classifies a graphics adapter by whole-word searches in the driver's name strings. Lower folds
 * ASCII letters first, because HasWord and its word lists know lower case only. The vendor id and
 * the software test come from such searches, and the caller passes the software result on to
 * DriverTypeServedBy.
 */
#include "platform/gpu/RendererInfo.hpp"

#include <algorithm>
#include <string>

namespace sorv::platform::gpu {
namespace {

std::string Lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

// A hit counts only when no letter or digit touches it. In "intel corporation" the "ati" inside
// the second word follows an "r", so the search moves on and the vendor stays Intel. The text must
// already be lower case.
bool HasWord(const std::string& text, std::string_view word)
{
    const auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    {
        const bool startsWord = at == 0 || !isAlnum(text[at - 1]);
        const bool endsWord = at + word.size() >= text.size() || !isAlnum(text[at + word.size()]);
        if (startsWord && endsWord)
        {
            return true;
        }
    }
    return false;
}

} // namespace

std::uint32_t VendorIdFromName(std::string_view vendor, std::string_view renderer)
{
    // The space keeps the vendor's last word and the renderer's first from fusing into one.
    const std::string names = Lower(vendor) + " " + Lower(renderer);
    if (HasWord(names, "nvidia") || HasWord(names, "nouveau") || HasWord(names, "geforce"))
    {
        return VendorId::Nvidia;
    }
    if (HasWord(names, "amd") || HasWord(names, "ati") || HasWord(names, "radeon"))
    {
        return VendorId::Amd;
    }
    if (HasWord(names, "intel"))
    {
        return VendorId::Intel;
    }
    return 0;
}

bool DriverTypeServedBy(DriverType type, bool softwareRenderer)
{
    switch (type)
    {
    case DriverType::Unknown:
        return true;
    case DriverType::Hardware:
        return !softwareRenderer;
    case DriverType::Warp:
        return softwareRenderer;
    default:
        return false;
    }
}

bool IsSoftwareRenderer(std::string_view renderer)
{
    const std::string name = Lower(renderer);
    return HasWord(name, "llvmpipe") || HasWord(name, "softpipe") || HasWord(name, "swrast") || HasWord(name, "swr") ||
           HasWord(name, "software");
}

} // namespace sorv::platform::gpu
