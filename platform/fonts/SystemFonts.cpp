/*
 * Asks fontconfig for the installed font closest to a family, a language or just a style, and
 * returns its file, face index and actual style. The public queries differ only in what they pass
 * to match, which builds a pattern, has it matched and copies the answer out. The configuration is
 * loaded by the first query and kept until destruction.
 */
#include "platform/fonts/SystemFonts.hpp"

#include "platform/fonts/FamilyNames.hpp"

#include <fontconfig/fontconfig.h>

namespace sorv::platform::fonts {

SystemFonts::~SystemFonts()
{
    if (m_config)
    {
        FcConfigDestroy(m_config);
    }
}

FcConfig* SystemFonts::config()
{
    // m_loaded is set even when loading fails, so a failure is remembered as a null config and not
    // retried.
    if (!m_loaded)
    {
        m_loaded = true;
        m_config = FcInitLoadConfigAndFonts();
    }
    return m_config;
}

std::optional<SystemFace> SystemFonts::family(const std::string& name, bool bold, bool italic)
{
    return match(&name, nullptr, bold, italic, true);
}

std::optional<SystemFace> SystemFonts::japanese(bool bold, bool italic)
{
    return match(nullptr, "ja", bold, italic, false);
}

std::optional<SystemFace> SystemFonts::any(bool bold, bool italic)
{
    return match(nullptr, nullptr, bold, italic, false);
}

std::optional<SystemFace> SystemFonts::match(const std::string* family, const char* lang, bool bold, bool italic,
                                             bool familyMustMatch)
{
    FcConfig* fc = config();
    if (!fc)
    {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
    {
        return std::nullopt;
    }
    if (family)
    {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family->c_str()));
    }
    if (lang)
    {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions done: first the configuration's rules, then defaults
    // for what is still unset.
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(fc, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
    {
        return std::nullopt;
    }
    std::optional<SystemFace> face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
    {
        SystemFace made;
        made.source.path = reinterpret_cast<const char*>(file);
        int index = 0;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        made.source.index = index;
        // Fontconfig answers with its nearest font even when the family is not installed, so a
        // family query must find its name in the result.
        bool carries = !familyMustMatch;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(found, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        {
            const std::string text = reinterpret_cast<const char*>(name);
            if (n == 0)
            {
                made.family = text;
            }
            // A font can list several family names; the one that matched replaces the first as the
            // reported name.
            if (family && SameFamilyName(text, *family))
            {
                carries = true;
                made.family = text;
            }
        }
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        // The style comes from the font found, not from the request, so a bold query can return
        // bold = false.
        made.bold = weight >= FC_WEIGHT_DEMIBOLD;
        made.italic = slant != FC_SLANT_ROMAN;
        if (carries)
        {
            face = std::move(made);
        }
    }
    // The strings read above belong to this pattern, so it is released only after they have been
    // copied.
    FcPatternDestroy(found);
    return face;
}

} // namespace sorv::platform::fonts
