#pragma once
// The program's own faces: each under every family name it carries and
// its aliases, names compared as GDI compares them.

#include "platform/fonts/FaceSource.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorv::platform::fonts {

struct RegisteredFace
{
    FaceSource source;
    std::vector<std::string> families; // folded
    std::string firstFamily;           // as the face spells it
    int weight = 400;
    bool italic = false;
};

class FaceTable
{
public:
    void add(RegisteredFace face) { m_faces.push_back(std::move(face)); }
    bool empty() const { return m_faces.empty(); }
    // The face of the family closest to the style: nearest weight, then the
    // same slant; the earliest registered among equals.
    const RegisteredFace* find(std::string_view family, bool bold, bool italic) const;
    const RegisteredFace* first() const { return m_faces.empty() ? nullptr : &m_faces.front(); }

private:
    std::vector<RegisteredFace> m_faces;
};

} // namespace sorv::platform::fonts
