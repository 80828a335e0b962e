// An OBJ file and one MTL library (the input split at its first NUL)
// through the parser (its count of values that are not numbers included)
// and the mesh builder of every shape.
#include "engine/core/ByteArray.hpp"
#include "engine/render3d/ObjFile.hpp"
#include "engine/render3d/ObjMeshBuilder.hpp"
#include "fuzz/QuietLogger.hpp"

#include <cstdlib>
#include <string_view>

namespace {

// Every index names a vertex, and no triangle is both kept and dropped.
void Check(const sorv::ObjShape& shape, const sorv::ObjShapeMesh& built)
{
    const std::size_t triangles = shape.corners.size() / 3;
    const std::size_t kept = built.mesh.indices.size() / 3;
    bool consistent = built.mesh.indices.size() % 3 == 0 && kept + built.droppedTriangles == triangles &&
                      built.mesh.vertices.size() <= built.mesh.indices.size();
    for (sorv::uint32 index : built.mesh.indices)
    {
        consistent = consistent && index < built.mesh.vertices.size();
    }
    if (!consistent)
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view obj = input.substr(0, split);
    const std::string_view mtl = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    sorv::ByteArray objReader(obj.data(), static_cast<sorv::int64>(obj.size()));
    const sorv::ObjContent content = sorv::ParseObj(objReader, [mtl](const std::string&) { return std::string(mtl); });
    if ((content.numberTrouble.lines == 0) != (content.numberTrouble.firstLine == 0))
    {
        std::abort();
    }
    for (const sorv::ObjShape& shape : content.shapes)
    {
        Check(shape, sorv::BuildObjShapeMesh(content.attributes, shape));
    }
    return 0;
}
