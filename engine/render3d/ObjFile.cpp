#include "engine/render3d/ObjFile.hpp"

// The one source that compiles the parser.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include <algorithm>
#include <istream>
#include <streambuf>

namespace sorv {

namespace {

// Reads bytes in place, so that a large file is not copied into a stream.
class BytesBuffer final : public std::streambuf
{
public:
    explicit BytesBuffer(std::string_view bytes)
    {
        // The get area is only read.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

class LibraryReader final : public tinyobj::MaterialReader
{
public:
    explicit LibraryReader(const MaterialLibraryReader& read) : m_read(read) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning, std::string* error) override
    {
        const std::optional<std::string> bytes = m_read ? m_read(name) : std::nullopt;
        if (!bytes)
        {
            *warning += "Material file [ " + name + " ] not found.\n";
            return false;
        }
        BytesBuffer buffer(*bytes);
        std::istream stream(&buffer);
        tinyobj::LoadMtl(names, materials, &stream, warning, error);
        return true;
    }

private:
    const MaterialLibraryReader& m_read;
};

std::array<float, 3> Colour(const tinyobj::real_t (&c)[3])
{
    return {c[0], c[1], c[2]};
}

ObjMaterial MaterialOf(const tinyobj::material_t& m)
{
    ObjMaterial material;
    material.name = m.name;
    material.ambient = Colour(m.ambient);
    material.diffuse = Colour(m.diffuse);
    material.specular = Colour(m.specular);
    material.transmittance = Colour(m.transmittance);
    material.emission = Colour(m.emission);
    material.shininess = m.shininess;
    material.ior = m.ior;
    material.dissolve = m.dissolve;
    material.illum = m.illum;
    material.ambientTexture = m.ambient_texname;
    material.diffuseTexture = m.diffuse_texname;
    material.specularTexture = m.specular_texname;
    material.shininessTexture = m.specular_highlight_texname;
    return material;
}

ObjShape ShapeOf(tinyobj::shape_t& s)
{
    ObjShape shape;
    shape.name = std::move(s.name);
    shape.corners.resize(s.mesh.indices.size());
    std::transform(s.mesh.indices.begin(), s.mesh.indices.end(), shape.corners.begin(),
                   [](const tinyobj::index_t& i) {
                       return ObjCorner{i.vertex_index, i.normal_index, i.texcoord_index};
                   });
    shape.materialIds = std::move(s.mesh.material_ids);
    return shape;
}

// Where each mtllib line that holds a "\" runs, from its keyword to its end.
std::vector<std::pair<std::size_t, std::size_t>> LibraryLinesWithBackslashes(std::string_view bytes)
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    constexpr std::string_view keyword = "mtllib";
    for (std::size_t at = bytes.find(keyword); at != std::string_view::npos; at = bytes.find(keyword, at + 1))
    {
        std::size_t start = at;
        while (start > 0 && (bytes[start - 1] == ' ' || bytes[start - 1] == '\t'))
        {
            --start;
        }
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        if ((start == 0 || bytes[start - 1] == '\n') && bytes.substr(at, end - at).find('\\') != std::string_view::npos)
        {
            lines.emplace_back(at, end);
        }
    }
    return lines;
}

} // namespace

ObjContent ParseObj(std::string_view bytes, const MaterialLibraryReader& readLibrary)
{
    // The parser takes "\" in library names for an escape, but names written
    // on Windows separate folders with it: those lines get "/" instead, in a
    // copy (rarely needed, so the bytes are mostly read in place).
    std::string patched;
    const auto libraryLines = LibraryLinesWithBackslashes(bytes);
    if (!libraryLines.empty())
    {
        patched.assign(bytes);
        for (const auto& [begin, end] : libraryLines)
        {
            std::replace(patched.begin() + static_cast<std::ptrdiff_t>(begin),
                         patched.begin() + static_cast<std::ptrdiff_t>(end), '\\', '/');
        }
        bytes = patched;
    }

    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    BytesBuffer buffer(bytes);
    std::istream stream(&buffer);
    LibraryReader reader(readLibrary);

    ObjContent content;
    content.parsed = tinyobj::LoadObj(&attributes, &shapes, &materials, &content.warning, &content.error, &stream,
                                      &reader, true, false);
    content.attributes.positions = std::move(attributes.vertices);
    content.attributes.normals = std::move(attributes.normals);
    content.attributes.texcoords = std::move(attributes.texcoords);
    content.shapes.reserve(shapes.size());
    for (tinyobj::shape_t& shape : shapes)
    {
        content.shapes.push_back(ShapeOf(shape));
    }
    content.materials.reserve(materials.size());
    for (const tinyobj::material_t& material : materials)
    {
        content.materials.push_back(MaterialOf(material));
    }
    return content;
}

} // namespace sorv
