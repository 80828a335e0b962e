#include "engine/render3d/ObjModelReader.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/NamedFileLookup.hpp"
#include "engine/core/TextEncoding.hpp"
#include "engine/render3d/ObjFile.hpp"
#include "engine/render3d/ObjMeshBuilder.hpp"

namespace sorv {

namespace {

// Names in the files are UTF-8 when they are valid UTF-8, else the ANSI
// code page of files written on Windows.
String DecodeName(const std::string& bytes)
{
    int32 bomLength = 0;
    const ByteArray name(bytes.data(), static_cast<int64>(bytes.size()));
    return DetectTextEncoding(name, bomLength) == TextEncoding::UTF8 ? FromUTF8(bytes) : Widen(bytes);
}

// The start of every line about the file: a line without its file cannot
// be acted on.
String FilePrefix(const FilePath& path)
{
    return u"OBJ ファイル \"" + path + u"\": ";
}

// Each line of the parser's text as a line of the log.
void LogLines(LogLevel level, const FilePath& path, const std::string& text)
{
    for (const String& line : DecodeName(text).split(u'\n'))
    {
        if (!line.trimmed().isEmpty())
        {
            Logger::Write(level, FilePrefix(path) + line);
        }
    }
}

// Where a name written in a file of `folder` points: the folder and the
// name relative to it (the root for an absolute name).
struct WrittenName
{
    String folder;
    String relative;
};

WrittenName Locate(const String& folder, const std::string& written)
{
    const String name = DecodeName(written).replaced(u'\\', u'/');
    if (name.startsWith(u"/"))
    {
        return {u"/", name.substr(1)};
    }
    return {folder, name};
}

std::optional<std::string> ReadLibrary(const String& folder, const std::string& written)
{
    const WrittenName name = Locate(folder, written);
    const String path = FindNamedFile(name.folder, name.relative, DiskFolders());
    if (path.isEmpty())
    {
        return std::nullopt;
    }
    BinaryReader reader(path);
    const ByteArray bytes = reader.readAll();
    if (!bytes.isOpened())
    {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
}

// The full path of a texture that a library names, counted from the OBJ
// file's folder: the file found there, else the name as it was written;
// empty for no name.
String TexturePath(const String& folder, const std::string& written)
{
    if (written.empty())
    {
        return String();
    }
    const WrittenName name = Locate(folder, written);
    const String found = FindNamedFile(name.folder, name.relative, DiskFolders());
    return FileSystem::FullPath(found.isEmpty() ? name.folder + name.relative : found);
}

ColorF Opaque(const std::array<float, 3>& c)
{
    return {c[0], c[1], c[2], 1.0};
}

Material MaterialOf(const ObjMaterial& m, const String& folder)
{
    Material material;
    material.ambient = Opaque(m.ambient);
    material.diffuse = Opaque(m.diffuse);
    material.specular = Opaque(m.specular);
    material.transmittance = Opaque(m.transmittance);
    material.emission = Opaque(m.emission);
    material.shininess = m.shininess;
    material.ior = m.ior;
    material.dissolve = m.dissolve;
    material.illum = m.illum;
    material.name = DecodeName(m.name);
    material.ambientTexture = TexturePath(folder, m.ambientTexture);
    material.diffuseTexture = TexturePath(folder, m.diffuseTexture);
    material.specularTexture = TexturePath(folder, m.specularTexture);
    material.shininessTexture = TexturePath(folder, m.shininessTexture);
    return material;
}

ObjShapeMesh ShapeMeshOf(const FilePath& path, const ObjContent& content, const ObjShape& shape)
{
    ObjShapeMesh built = BuildObjShapeMesh(content.attributes, shape);
    if (built.droppedTriangles > 0)
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(u"OBJ ファイル \"{}\" の形状 \"{}\": 三角形 {} 個は範囲外の要素を指すため読み込みません。", path,
                       DecodeName(shape.name), built.droppedTriangles));
    }
    return built;
}

ModelNode NodeOf(const ObjShape& shape, const ObjShapeMesh& built, const Array<Material>& materials)
{
    ModelNode node;
    node.name = DecodeName(shape.name);
    // A shape left without triangles keeps the null mesh, the visible mark
    // of what was lost.
    node.mesh = Mesh(built.mesh);
    if (materials.empty() || built.mesh.indices.empty())
    {
        return node;
    }
    if (built.material < 0 || static_cast<std::size_t>(built.material) >= materials.size())
    {
        Logger::Write(LogLevel::Fail, u"OBJ ファイル: Material が見つかりません。");
        return node;
    }
    node.material = materials[static_cast<std::size_t>(built.material)];
    return node;
}

void LogNumberTrouble(const FilePath& path, const ObjNumberTrouble& trouble)
{
    if (trouble.lines == 0)
    {
        return;
    }
    Logger::Write(LogLevel::Warning,
                  FilePrefix(path) + FormatWith(u"v, vn, vt の {} 行に数値でない値があります（最初は {} 行目）。"
                                                u"読み取れた値のまま使います。",
                                                trouble.lines, trouble.firstLine));
}

} // namespace

ModelData ReadObjModel(const FilePath& path)
{
    ModelData model;
    if (!FileSystem::IsFile(path))
    {
        Logger::Write(LogLevel::Fail, u"Cannot open file [" + path + u"]");
        return model;
    }
    BinaryReader reader(path);
    if (!reader.isOpened())
    {
        return model;
    }
    const String folder = FileSystem::ParentPath(path);
    const ObjContent content =
        ParseObj(reader, [&folder](const std::string& name) { return ReadLibrary(folder, name); });
    LogLines(LogLevel::Warning, path, content.warning);
    LogNumberTrouble(path, content.numberTrouble);
    if (!content.parsed || !content.error.empty())
    {
        LogLines(LogLevel::Fail, path, content.error);
        return model;
    }

    Array<ObjShapeMesh> meshes;
    meshes.reserve(content.shapes.size());
    bool anyTriangle = false;
    for (const ObjShape& shape : content.shapes)
    {
        meshes.push_back(ShapeMeshOf(path, content, shape));
        anyTriangle = anyTriangle || !meshes.back().mesh.indices.empty();
    }
    if (!anyTriangle)
    {
        // Nothing to draw is no model.
        return model;
    }
    Array<Material> materials;
    materials.reserve(content.materials.size());
    for (const ObjMaterial& material : content.materials)
    {
        materials.push_back(MaterialOf(material, folder));
    }
    model.nodes.reserve(content.shapes.size());
    for (std::size_t i = 0; i < content.shapes.size(); ++i)
    {
        model.nodes.push_back(NodeOf(content.shapes[i], meshes[i], materials));
    }
    model.initialized = !model.nodes.empty();
    return model;
}

} // namespace sorv
