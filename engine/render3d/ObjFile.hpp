#pragma once
// The OBJ and MTL parser (tinyobjloader, compiled in ObjFile.cpp alone) on
// the engine's readers: polygons come back as triangles over shared
// attribute arrays. Indices are passed on as the file gave them, so they may lie
// outside their arrays; names are the file's bytes, but for a "\" in an
// mtllib name, which comes as "/".

#include "engine/core/Array.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace sorv {

// One corner of a triangle: indices into the attribute arrays, -1 for none.
struct ObjCorner
{
    int32 position = -1;
    int32 normal = -1;
    int32 texcoord = -1;
};

struct ObjAttributes
{
    // Three floats a position and a normal, two a texcoord (v upwards).
    Array<float> positions;
    Array<float> normals;
    Array<float> texcoords;
};

struct ObjShape
{
    std::string name;
    // Three corners a triangle.
    Array<ObjCorner> corners;
    // One a triangle: an index into the materials, -1 for none.
    Array<int32> materialIds;
};

struct ObjMaterial
{
    std::string name;
    std::array<float, 3> ambient{};
    std::array<float, 3> diffuse{};
    std::array<float, 3> specular{};
    std::array<float, 3> transmittance{};
    std::array<float, 3> emission{};
    float shininess = 1.0f;
    float ior = 1.0f;
    float dissolve = 1.0f;
    int32 illum = 0;
    // map_Ka, map_Kd, map_Ks and map_Ns as written.
    std::string ambientTexture;
    std::string diffuseTexture;
    std::string specularTexture;
    std::string shininessTexture;
};

// The "v", "vn" and "vt" lines with a value that is not a number.
struct ObjNumberTrouble
{
    uint32 lines = 0;
    // 1-based; 0 when there is none.
    uint32 firstLine = 0;
};

struct ObjContent
{
    // The parser's own verdict; a non-empty error is a failure as well.
    bool parsed = false;
    // Lines ending in "\n", as the parser wrote them.
    std::string warning;
    std::string error;
    ObjNumberTrouble numberTrouble;
    ObjAttributes attributes;
    Array<ObjShape> shapes;
    Array<ObjMaterial> materials;
};

// The bytes of the material library an mtllib line names; none when there
// is no such library.
using MaterialLibraryReader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the source from its position to its end.
ObjContent ParseObj(IReader& source, const MaterialLibraryReader& readLibrary);

} // namespace sorv
