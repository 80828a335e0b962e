/*
 * Finds the registered face that carries a family name and lies nearest to the wanted style.
 */
#include "platform/fonts/FaceTable.hpp"

#include "platform/fonts/FamilyNames.hpp"

#include <algorithm>
#include <cstdlib>

namespace sorv::platform::fonts {

const RegisteredFace* FaceTable::find(std::string_view family, bool bold, bool italic) const
{
    const std::string folded = FoldFamilyName(family);
    const int wanted = bold ? 700 : 400;
    const RegisteredFace* best = nullptr;
    int bestScore = 0;
    for (const RegisteredFace& face : m_faces)
    {
        if (std::find(face.families.begin(), face.families.end(), folded) == face.families.end())
        {
            continue;
        }
        // Doubling the weight gap leaves slant as a tie-breaker: for an upright 400, an italic 400
        // scores 1 and an upright 500 scores 200.
        const int score = std::abs(face.weight - wanted) * 2 + (face.italic != italic ? 1 : 0);
        if (!best || score < bestScore)
        {
            // Points into m_faces, so a later add may invalidate it.
            best = &face;
            bestScore = score;
        }
    }
    return best;
}

} // namespace sorv::platform::fonts
