/*
 * Builds a face table entry from an open FreeType face. DescribeFace walks the font's name records
 * twice, turns the family names into UTF-8 with NameText and passes them to AddFamily, which keeps
 * the first spelling and a list of distinct folded names. Weight and slant follow, and the entry's
 * source is left at its default.
 */
#include "platform/fonts/FaceNames.hpp"

#include "platform/fonts/FamilyNames.hpp"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace sorv::platform::fonts {

namespace {

void AddFamily(RegisteredFace& entry, const std::string& name)
{
    if (name.empty())
    {
        return;
    }
    if (entry.firstFamily.empty())
    {
        entry.firstFamily = name;
    }
    std::string folded = FoldFamilyName(name);
    if (std::find(entry.families.begin(), entry.families.end(), folded) == entry.families.end())
    {
        entry.families.push_back(std::move(folded));
    }
}

// A name record as UTF-8: Windows names are UTF-16 big-endian, Macintosh
// Roman names are taken for their ASCII letters.
std::string NameText(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE)
    {
        return Utf8FromUtf16BE(name.string, name.string_len);
    }
    std::string text;
    for (FT_UInt i = 0; i < name.string_len; ++i)
    {
        // Other bytes are dropped, so a name made only of them comes out empty and AddFamily
        // ignores it.
        if (name.string[i] < 0x80)
        {
            text.push_back(char(name.string[i]));
        }
    }
    return text;
}

} // namespace

RegisteredFace DescribeFace(FT_Face face)
{
    RegisteredFace entry;
    // Windows names first: GDI knows a face by them.
    for (const bool windows : {true, false})
    {
        const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
        for (FT_UInt i = 0; i < count; ++i)
        {
            FT_SfntName name;
            // The first pass takes only Microsoft records and the second only the rest, so a
            // usable Windows name becomes firstFamily wherever it stands in the font.
            if (FT_Get_Sfnt_Name(face, i, &name) != 0 || (name.platform_id == TT_PLATFORM_MICROSOFT) != windows)
            {
                continue;
            }
            if (name.name_id == TT_NAME_ID_FONT_FAMILY || name.name_id == TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            {
                AddFamily(entry, NameText(name));
            }
        }
    }
    // FreeType's own name comes last, so it sets firstFamily only when no record gave one.
    if (face->family_name)
    {
        AddFamily(entry, face->family_name);
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; that or a weight class of 0 falls
    // back to the bold flag.
    entry.weight = os2 && os2->version != 0xFFFF && os2->usWeightClass ? os2->usWeightClass
                   : (face->style_flags & FT_STYLE_FLAG_BOLD)          ? 700
                                                                       : 400;
    entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return entry;
}

} // namespace sorv::platform::fonts
