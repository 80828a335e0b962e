// The FreeType back end: the private table first, then fixed substitutes,
// then the system's fonts, so that a request never fails while any face
// exists.

#include "platform/fonts/FaceNames.hpp"
#include "platform/fonts/FaceTable.hpp"
#include "platform/fonts/FamilyNames.hpp"
#include "platform/fonts/FontBackend.hpp"
#include "platform/fonts/FreeTypeFace.hpp"
#include "platform/fonts/SystemFonts.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace sorv::platform::fonts {

namespace {

// The face every request falls back to, embedded with the program.
constexpr std::string_view BuiltinFamily = "UmePlus P Gothic";

// A fixed replacement for a family. It is consulted only after the private table, so a program
// that registers the asked family itself gets its own face.
struct Substitute
{
    std::string_view asked;
    std::string_view family;
};
constexpr std::array<Substitute, 2> Substitutes{{
    {"Meiryo", BuiltinFamily}, {"\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA", BuiltinFamily}, // メイリオ
}};

// The outcome of a lookup: where the face's bytes are, which family to report, and whether the
// face itself is bold or italic, which decides what createFace has to synthesise.
struct Found
{
    FaceSource source;
    std::string family;
    bool bold = false;
    bool italic = false;
};

// Registration fills m_table with descriptions and sources, not open faces; createFace resolves a
// request to a source and opens it afresh at the wanted size. Without a FreeType library, adding
// returns false and createFace returns no face.
class FreeTypeBackend final : public FontBackend
{
public:
    explicit FreeTypeBackend(bool registeredOnly) : m_registeredOnly(registeredOnly), m_library(MakeLibrary()) {}

    bool addFontFile(const std::string& path, const std::vector<std::string>& aliases) override
    {
        FaceSource source;
        source.path = path;
        return addFaces(source, aliases);
    }

    bool addFontMemory(std::vector<std::uint8_t> bytes, const std::vector<std::string>& aliases) override
    {
        FaceSource source;
        // Table entries copy the source but share this buffer, so a collection with several faces
        // keeps its bytes once.
        source.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        return addFaces(source, aliases);
    }

    FaceMade createFace(const FaceRequest& request) override
    {
        FaceMade made;
        if (!m_library)
        {
            return made;
        }
        const std::optional<Found> found = resolve(request.family, request.bold, request.italic);
        if (!found)
        {
            return made;
        }
        FaceStyle style;
        style.bold = request.bold;
        style.italic = request.italic;
        // Style is synthesised only where the request wants it and the face lacks it. A bold face
        // found for a regular request is used as it is.
        style.synthBold = request.bold && !found->bold;
        style.synthItalic = request.italic && !found->italic;
        style.aliased = request.aliased;
        made.face = OpenFreeTypeFace(m_library, found->source, request.cellHeight, style);
        made.family = found->family;
        made.substituted = !SameFamilyName(found->family, request.family);
        return made;
    }

private:
    bool addFaces(FaceSource source, const std::vector<std::string>& aliases)
    {
        if (!m_library)
        {
            return false;
        }
        source.index = 0;
        // This first opening only reads the number of faces; if face 0 cannot be opened, the whole
        // source is refused.
        FT_Face face = OpenFace(m_library.get(), source);
        if (!face)
        {
            return false;
        }
        const long count = face->num_faces;
        FT_Done_Face(face);
        bool added = false;
        for (long index = 0; index < count; ++index)
        {
            source.index = index;
            face = OpenFace(m_library.get(), source);
            if (!face)
            {
                continue;
            }
            const bool usable = FT_IS_SCALABLE(face);
            // The entry holds its own copies of the names, so the face can be released right
            // after, before any of the checks that may skip it.
            RegisteredFace entry = DescribeFace(face);
            FT_Done_Face(face);
            if (!usable)
            {
                continue;
            }
            for (const std::string& alias : aliases)
            {
                // Folded like the face's own names, because find compares folded text. A repeated
                // name does no harm, as find only tests whether it is present.
                entry.families.push_back(FoldFamilyName(alias));
            }
            if (entry.families.empty())
            {
                continue;
            }
            entry.source = source;
            m_table.add(std::move(entry));
            // One usable face is enough for success; unreadable, unscalable or nameless ones are
            // passed over.
            added = true;
        }
        return added;
    }

    std::optional<Found> registered(std::string_view family, bool bold, bool italic) const
    {
        const RegisteredFace* face = m_table.find(family, bold, italic);
        if (!face)
        {
            return std::nullopt;
        }
        return fromTable(*face, family);
    }

    // Reports the asked spelling when the face carries that name or alias, so createFace does not
    // call it a substitute; otherwise firstFamily is reported. A weight of 600 or more counts as
    // bold, so a 600 face found for a bold request gets no synthetic bold.
    static Found fromTable(const RegisteredFace& face, std::string_view asked)
    {
        Found found{face.source, face.firstFamily, face.weight >= 600, face.italic};
        for (const std::string& name : face.families)
        {
            if (SameFamilyName(name, asked))
            {
                found.family = std::string(asked);
            }
        }
        return found;
    }

    std::optional<Found> system(std::optional<SystemFace> face) const
    {
        if (!face)
        {
            return std::nullopt;
        }
        return Found{face->source, face->family, face->bold, face->italic};
    }

    // A named family from the private table, else from the system.
    std::optional<Found> named(std::string_view family, bool bold, bool italic)
    {
        if (auto found = registered(family, bold, italic))
        {
            return found;
        }
        if (m_registeredOnly)
        {
            return std::nullopt;
        }
        return system(m_system.family(std::string(family), bold, italic));
    }

    // Tries ever looser matches and stops at the first: the asked family in the table, its fixed
    // substitute, the asked family from the system, the built-in family, a Japanese system font,
    // the first registered face, and any system font. With m_registeredOnly the steps that ask the
    // system drop out.
    std::optional<Found> resolve(std::string_view family, bool bold, bool italic)
    {
        if (auto found = registered(family, bold, italic))
        {
            return found;
        }
        for (const Substitute& substitute : Substitutes)
        {
            if (SameFamilyName(substitute.asked, family))
            {
                // A substitute that cannot be found does not end the search; the asked family is
                // still tried on the system below.
                if (auto found = named(substitute.family, bold, italic))
                {
                    return found;
                }
            }
        }
        if (!m_registeredOnly)
        {
            if (auto found = system(m_system.family(std::string(family), bold, italic)))
            {
                return found;
            }
        }
        if (auto found = named(BuiltinFamily, bold, italic))
        {
            return found;
        }
        if (!m_registeredOnly)
        {
            if (auto found = system(m_system.japanese(bold, italic)))
            {
                return found;
            }
        }
        // The first entry is taken whatever its style, so createFace may have to synthesise bold
        // or italic. Passing its own firstFamily as the asked name makes the result carry the
        // face's real family, which createFace then compares with the request.
        if (const RegisteredFace* face = m_table.first())
        {
            return fromTable(*face, face->firstFamily);
        }
        return m_registeredOnly ? std::nullopt : system(m_system.any(bold, italic));
    }

    bool m_registeredOnly;
    SharedLibrary m_library;
    FaceTable m_table;
    SystemFonts m_system;
};

} // namespace

std::unique_ptr<FontBackend> MakeFreeTypeBackend(bool registeredOnly)
{
    return std::make_unique<FreeTypeBackend>(registeredOnly);
}

} // namespace sorv::platform::fonts
