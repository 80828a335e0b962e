/*
 * Two parallel tables hold the file base names and family names, paired by index, so an entry
 * moved in one must move in the other; the path is built from the first.
 */
#include "engine/text/BuiltinFonts.hpp"

#include "engine/core/FileSystem.hpp"

namespace sorv {

const std::array<const char16_t*, BuiltinFontCount> BuiltinFontFiles{
    u"umeplus-p-gothic", u"mplus-1p-thin", u"mplus-1p-light", u"mplus-1p-regular",
    u"mplus-1p-medium",  u"mplus-1p-bold", u"mplus-1p-heavy", u"mplus-1p-black",
};

const std::array<const char16_t*, BuiltinFontCount> BuiltinFontFamilies{
    u"UmePlus P Gothic", u"M+ 1p thin", u"M+ 1p light", u"M+ 1p",
    u"M+ 1p medium",     u"M+ 1p bold", u"M+ 1p heavy", u"M+ 1p black",
};

// index must be below BuiltinFontCount, as the lookup does not check it.
FilePath BuiltinFontPath(std::size_t index)
{
    return EngineDataDirectory() + u"fonts/" + BuiltinFontFiles[index] + u".ttf";
}

} // namespace sorv
