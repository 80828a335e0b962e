// Models read from OBJ files in a scratch folder: nodes, meshes and
// materials, the parser's messages, names written on Windows, and the
// registration of their diffuse textures.
#include "Render3DEngine.hpp"

#include "engine/assets/ISorvantAsset.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/render3d/CModel.hpp"
#include "engine/render3d/ModelData.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace sorv {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Logged at Fail level once for each shape without a material, provided the library gave some.
// When the library is missing, no such line appears.
constexpr char16_t NoMaterialLine[] = u"OBJ ファイル: Material が見つかりません。";
// The last Fail line of a load that returns 0, after the line with the cause if there is one. An
// empty path is the exception: it logs only its own message.
constexpr char16_t NotMadeLine[] = u"CModel: Model の作成に失敗しました。";

// A cube of six quads with texcoords and normals, in the object "Crate".
constexpr char CubeObj[] = R"(mtllib crate.mtl
o Crate
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
vn 0 0 1
vn -1 0 0
vn 1 0 0
vn 0 -1 0
vn 0 1 0
usemtl wood
f 4/1/1 3/2/1 2/3/1 1/4/1
f 5/1/2 6/2/2 7/3/2 8/4/2
f 8/1/3 4/2/3 1/3/3 5/4/3
f 2/1/4 3/2/4 7/3/4 6/4/4
f 1/1/5 2/2/5 6/3/5 5/4/5
f 4/1/6 8/2/6 7/3/6 3/4/6
)";

constexpr char CrateMtl[] = R"(newmtl wood
Ka 0.1 0.2 0.3
Kd 0.5 0.25 0.125
Ks 1 1 1
Ns 32
Ni 1.5
d 0.75
illum 2
map_Kd textures/wood.png
map_Ks shine.png
)";

// What the model component asked of the texture registry, in order.
struct RegistryJournal
{
    // Each entry is "register " or "unregister " followed by the path in UTF-8, so one list checks
    // both the names and the order of the calls.
    std::vector<std::string> calls;
    // Names the registry refuses, as already registered by others.
    std::set<String> taken;
};

// Runs the engine with a model component whose texture registry is the journal below. Tests write
// their files into the engine's scratch folder, load them through the engine's model component,
// then check the model data, the log and the journal.
class ModelTest : public ::testing::Test
{
protected:
    ModelTest()
        : engine(
              [this](test::TestEngine& test)
              {
                  // Replaces the factory of the model component, so that the component made for
                  // these tests reports to the journal and not to the asset registry. The
                  // replacement is handed to the engine's constructor because it has to be in
                  // place before SetUp starts the engine.
                  test.factories.set<ISorvantModel>(
                      [this]
                      {
                          return new CModel(ModelTextureRegistry{
                              [this](const String& path)
                              {
                                  // Recorded before the answer is worked out, so a refused name
                                  // shows in the journal too.
                                  registry.calls.push_back("register " + ToUTF8(path));
                                  return registry.taken.count(path) == 0;
                              },
                              [this](const String& path) { registry.calls.push_back("unregister " + ToUTF8(path)); }});
                      });
              })
    {
    }

    void SetUp() override
    {
        // ASSERT ends SetUp on failure, and GoogleTest then skips the test body, so no test runs
        // on an engine that did not start.
        ASSERT_TRUE(engine.start());
        // Drops what the start itself logged; the tests compare whole lists of lines.
        engine.test.log.clear();
    }

    // Writes the file into the scratch folder; the engine's path of it.
    String write(const fs::path& relative, std::string_view bytes)
    {
        test::WriteFileBytes(engine.folder / relative, bytes);
        return path(relative);
    }
    String path(const fs::path& relative) const { return test::PathText(engine.folder / relative); }

    // Gives the id back as well, since the data alone does not tell which model it is. A failed
    // load gives id 0 and the null model, which has no nodes; the tests assert the node count
    // before they index into it.
    const ModelData& load(const String& obj, uint32& id)
    {
        id = engine.models().load(obj);
        return engine.models().getData(id);
    }

    // Copies the texts in the order they were logged, so the result outlives a later clearing of
    // the log.
    std::vector<String> linesAt(LogLevel level) const
    {
        std::vector<String> lines;
        for (const test::LoggedLine& line : engine.log().lines())
        {
            if (line.level == level)
            {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    // Declared before the engine because the callbacks given to the engine use it: members are
    // destroyed in reverse order, so the journal is still there while the engine goes down.
    RegistryJournal registry;
    test::Render3DEngine engine;
};

TEST_F(ModelTest, ACubeOfQuadsIsOneNodeWithItsMaterial)
{
    const String obj = write("crate.obj", CubeObj);
    write("crate.mtl", CrateMtl);
    uint32 id = 0;
    const ModelData& model = load(obj, id);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(model.initialized);
    ASSERT_EQ(model.nodes.size(), 1u);
    const ModelNode& node = model.nodes[0];
    EXPECT_EQ(node.name, u"Crate");
    // Six quads make two triangles each: 6 * 2 * 3 = 36 indices. The eight positions grow to 24
    // vertices because each position is used by three faces with different normals.
    EXPECT_EQ(node.mesh.indexCount(), 36u);
    // One vertex per distinct corner: four a face.
    EXPECT_EQ(engine.meshes().vertexCount(node.mesh.id()), 24u);
    EXPECT_EQ(engine.meshes().bounds(node.mesh.id()).size, Vec3(2, 2, 2));

    const Material& m = node.material;
    EXPECT_EQ(m.name, u"wood");
    // The alpha of the colours is 1 even though the file has "d 0.75"; that value goes to dissolve
    // alone.
    EXPECT_EQ(m.ambient, ColorF(0.1f, 0.2f, 0.3f, 1.0));
    EXPECT_EQ(m.diffuse, ColorF(0.5, 0.25, 0.125, 1.0));
    EXPECT_EQ(m.specular, ColorF(1, 1, 1, 1));
    EXPECT_EQ(m.shininess, 32.0f);
    EXPECT_EQ(m.ior, 1.5f);
    EXPECT_EQ(m.dissolve, 0.75f);
    EXPECT_EQ(m.illum, 2);
    // Neither image exists on disk. The names are still joined to the folder of the OBJ file.
    EXPECT_EQ(m.diffuseTexture, path("textures/wood.png"));
    EXPECT_EQ(m.specularTexture, path("shine.png"));
    EXPECT_TRUE(m.ambientTexture.isEmpty());
    EXPECT_TRUE(linesAt(LogLevel::Fail).empty());
    EXPECT_TRUE(linesAt(LogLevel::Warning).empty());

    // The second call must add nothing, as a model registers its textures once until they are
    // undone. The specular texture is not in the journal: only the diffuse one is registered.
    engine.models().registerTextures(id);
    engine.models().registerTextures(id);
    EXPECT_THAT(registry.calls, ElementsAre("register " + ToUTF8(m.diffuseTexture)));
}

TEST_F(ModelTest, CornersWithoutTexcoordsOrNormals)
{
    // The file's normals count only if every corner has one; with one missing, all three are
    // computed. In "vt flips v" the stored v is 1 - 0.75 = 0.25, while a corner without vt gets
    // plain (0, 0), not a flipped (0, 1).
    const struct
    {
        const char* name;
        const char* obj;
        Array<Float2> texcoords;
        // The normals came from the file, else were computed.
        bool fromFile;
    } cases[] = {
        {"no vt, no vn", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {{0, 0}, {0, 0}, {0, 0}}, false},
        {"vt flips v",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nf 1/1 2/1 3/1\n",
         {{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}},
         false},
        {"every corner has vn",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 5\nf 1//1 2//1 3//1\n",
         {{0, 0}, {0, 0}, {0, 0}},
         true},
        {"one corner lacks vn",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 5\nf 1//1 2//1 3\n",
         {{0, 0}, {0, 0}, {0, 0}},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one engine, so the lines of the case before must go.
        engine.test.log.clear();
        uint32 id = 0;
        // Each case overwrites the same file, so this also needs a load to read the file again and
        // not reuse an earlier result for the path.
        const ModelData& model = load(write("triangle.obj", c.obj), id);
        ASSERT_EQ(model.nodes.size(), 1u);
        EXPECT_TRUE(model.nodes[0].name.isEmpty());
        EXPECT_EQ(model.nodes[0].mesh.indexCount(), 3u);
        // The device buffer holds the vertices as built.
        engine.meshes().bind(model.nodes[0].mesh.id());
        // Binding puts the mesh's vertex buffer into slot 0, and its recorded memory is then read
        // as raw MeshVertex values. The size check comes before the cast is used, so the loop
        // cannot read past three vertices.
        const std::span<std::uint8_t> memory = platform::gpu::RecordedMemory(*engine.bound().vertexBuffers[0].buffer);
        ASSERT_EQ(memory.size(), 3 * sizeof(MeshVertex));
        const auto* vertices = reinterpret_cast<const MeshVertex*>(memory.data());
        for (std::size_t v = 0; v < 3; ++v)
        {
            EXPECT_EQ(vertices[v].texcoord, c.texcoords[v]) << v;
            // The cross product of the triangle's edges points to +z; the
            // file's normal is kept as it is.
            EXPECT_EQ(vertices[v].normal, c.fromFile ? Float3(0, 0, 5) : Float3(0, 0, 1)) << v;
        }
        EXPECT_TRUE(linesAt(LogLevel::Fail).empty());
    }
}

TEST_F(ModelTest, ShapesWithoutAMaterialWhileTheLibraryHasSome)
{
    write("lib.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
    // The objects "first" and "second" use no material, while "third" has two triangles under
    // different ones. All three share the same three positions.
    const char obj[] = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                       "o first\nf 1 2 3\n"
                       "o second\nf 1 2 3\n"
                       // usemtl inside an object starts no shape: the first
                       // triangle's material holds for the whole node.
                       "o third\nusemtl blue\nf 1 2 3\nusemtl red\nf 3 2 1\n";
    uint32 id = 0;
    const ModelData& model = load(write("mixed.obj", obj), id);
    ASSERT_EQ(model.nodes.size(), 3u);
    EXPECT_EQ(model.nodes[0].name, u"first");
    EXPECT_EQ(model.nodes[2].name, u"third");
    // Both triangles of "third" are in the one mesh, 2 * 3 indices, although a second usemtl
    // stands between them.
    EXPECT_EQ(model.nodes[2].mesh.indexCount(), 6u);
    EXPECT_EQ(model.nodes[2].material.name, u"blue");
    // One line for "first" and one for "second"; "third" adds none.
    EXPECT_THAT(linesAt(LogLevel::Fail), ElementsAre(NoMaterialLine, NoMaterialLine));
    // The default material: tinyobjloader's, with alpha 1.
    const Material& defaults = model.nodes[0].material;
    EXPECT_TRUE(defaults.name.isEmpty());
    EXPECT_EQ(defaults.diffuse, ColorF(0, 0, 0, 1));
    EXPECT_EQ(defaults.shininess, 1.0f);
    EXPECT_EQ(defaults.ior, 1.0f);
    EXPECT_EQ(defaults.dissolve, 1.0f);
}

TEST_F(ModelTest, FilesThatGiveNoModel)
{
    const String missing = path("missing.obj");
    // The file is written only so that its folder exists: the case below opens that folder as if
    // it were a file.
    const String folder = write("folder/inside.obj", "v 0 0 0\n");
    const String noFaces = write("points.obj", "v 0 0 0\nv 1 0 0\n");
    const String badFace = write("letters.obj", "v 0 0 0\nf a b c\n");
    // The lists are compared whole, so the order counts: the cause comes first, then the general
    // line. "No faces" has no line of its own, because a file with nothing but points parses
    // without error.
    const struct
    {
        const char* name;
        String path;
        std::vector<String> lines;
    } cases[] = {
        {"empty path", u"", {u"CModel: 空のファイルパスです。"}},
        {"missing file", missing, {u"Cannot open file [" + missing + u"]", NotMadeLine}},
        {"a folder",
         FileSystem::ParentPath(folder),
         {u"Cannot open file [" + FileSystem::ParentPath(folder) + u"]", NotMadeLine}},
        {"an absent resource", u"/987654", {u"Cannot open file [/987654]", NotMadeLine}},
        {"no faces", noFaces, {NotMadeLine}},
        {"a face of letters",
         badFace,
         {u"OBJ ファイル \"" + badFace + u"\": Failed parse `f' line(e.g. zero value for face index. line 2.)",
          NotMadeLine}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Needed for each case, since the lines are compared as a whole list.
        engine.test.log.clear();
        EXPECT_EQ(engine.models().load(c.path), 0u);
        EXPECT_EQ(linesAt(LogLevel::Fail), c.lines);
    }
    // The null model has no nodes.
    EXPECT_TRUE(engine.models().getData(0).nodes.empty());
    EXPECT_FALSE(engine.models().getData(0).initialized);
}

TEST_F(ModelTest, TrianglesWithACornerOutsideItsArrayAreDropped)
{
    // A relative index counts back from the end of the list: with three positions -1 is the last,
    // and -9 gives 3 - 9 = -6, before the first. The parser says nothing about that one, so only
    // the shape's warning is left. In each case the second face is good and stays.
    const struct
    {
        const char* name;
        const char* faces;
        uint32 indices;
        bool parserWarns;
    } cases[] = {
        {"a position past the list", "f 1 2 99\nf 1 2 3\n", 3, true},
        {"a relative position before the list", "f -1 -2 -9\nf -1 -2 -3\n", 3, false},
        {"a texcoord past the list", "f 1/5 2/1 3/1\nf 1/1 2/1 3/1\n", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.test.log.clear();
        const std::string obj = std::string("o bad\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n") + c.faces;
        uint32 id = 0;
        const String file = write("bad.obj", obj);
        const ModelData& model = load(file, id);
        ASSERT_EQ(model.nodes.size(), 1u);
        EXPECT_EQ(model.nodes[0].mesh.indexCount(), c.indices);
        // The parser's own line, where it has one, then the shape's; each
        // names the file.
        const std::vector<String> warnings = linesAt(LogLevel::Warning);
        // Checked before the lines are read, since front and back of an empty list are undefined.
        // With a single warning, both checks below look at the same line.
        ASSERT_EQ(warnings.size(), c.parserWarns ? 2u : 1u);
        EXPECT_TRUE(warnings[0].startsWith(u"OBJ ファイル \"" + file + u"\"")) << ToUTF8(warnings[0]);
        EXPECT_EQ(warnings.back(), u"OBJ ファイル \"" + file +
                                       u"\" の形状 \"bad\": 三角形 1 個は範囲外の要素を指すため読み込みません。");
    }
}

TEST_F(ModelTest, AFaceIndexPastTheParsersIntIsOutOfRangeNotWrapped)
{
    // Each would wrap to another corner (4294967295 to -1, the last vertex)
    // or stop the parse (a wrapped 0); the file also has one good triangle.
    const char* const corners[] = {
        "4294967295",     "4294967297",    "99999999999999999999",
        "+0004294967297", "-4294967297",   "-18446744073709551616",
        "1/4294967297/1", "1//4294967295", "3/1/4294967297",
    };
    const std::string points = "o bad\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    // The file is read 65,536 bytes at a time: the index may also begin in
    // one chunk and end in the next.
    for (const bool acrossChunks : {false, true})
    {
        for (const char* corner : corners)
        {
            SCOPED_TRACE(std::string(corner) + (acrossChunks ? " across chunks" : ""));
            engine.test.log.clear();
            std::string obj = points;
            const std::string lead = "f 1/1/1 2/1/1 ";
            if (acrossChunks)
            {
                // The corner's first four bytes end the first chunk.
                const std::size_t padding = 65536 - 4 - lead.size() - obj.size();
                // The comment line takes exactly `padding` bytes: the "#", padding - 2 spaces and
                // the line break. The points are 46 bytes and the lead 14, so padding is 65472 and
                // the corner starts at byte 46 + 65472 + 14 = 65532, four before the end of the
                // chunk.
                obj += "#" + std::string(padding - 2, ' ') + "\n";
            }
            obj += lead + corner + "\nf 1 2 3\n";
            uint32 id = 0;
            const String file = write("wrapped.obj", obj);
            const ModelData& model = load(file, id);
            ASSERT_EQ(model.nodes.size(), 1u);
            // Three indices are the good triangle alone. A wrapped index would have kept the bad
            // one too and given six.
            EXPECT_EQ(model.nodes[0].mesh.indexCount(), 3u);
            const std::vector<String> warnings = linesAt(LogLevel::Warning);
            ASSERT_FALSE(warnings.empty());
            // Only the last warning is compared, because the parser may put lines of its own
            // before the shape's.
            EXPECT_EQ(warnings.back(), u"OBJ ファイル \"" + file +
                                           u"\" の形状 \"bad\": 三角形 1 個は範囲外の要素を指すため読み込みません。");
        }
    }
}

TEST_F(ModelTest, AShapeLeftWithoutTrianglesIsAModelOnlyBesideDrawnOnes)
{
    const std::string points = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const String alone = write("alone.obj", points + "f 1 2 99\n");
    const String dropped =
        u"OBJ ファイル \"" + alone + u"\" の形状 \"\": 三角形 1 個は範囲外の要素を指すため読み込みません。";
    // The file parses, but its only shape loses its only triangle, so nothing is left to draw and
    // the load fails like one without faces.
    EXPECT_EQ(engine.models().load(alone), 0u);
    const std::vector<String> warnings = linesAt(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u) << "the parser's line and the shape's";
    EXPECT_EQ(warnings[1], dropped);
    EXPECT_THAT(linesAt(LogLevel::Fail), ElementsAre(NotMadeLine)) << "no mesh is made for nothing";

    engine.test.log.clear();
    uint32 id = 0;
    // The file has no vn line, so every normal index in "lost" is out of range. One such corner is
    // enough to drop the whole triangle, even though its positions are fine.
    const ModelData& model = load(write("beside.obj", points + "o lost\nf 1//1 2//9 3//1\no kept\nf 1 2 3\n"), id);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(model.nodes.size(), 2u);
    // The emptied shape shows as the null box.
    EXPECT_EQ(model.nodes[0].name, u"lost");
    // Mesh id 0 is the null mesh, and its 36 indices are those of a box, six sides of two
    // triangles. The node keeps its place and name, so the nodes still match the shapes of the
    // file.
    EXPECT_EQ(model.nodes[0].mesh.id(), 0u);
    EXPECT_EQ(model.nodes[0].mesh.indexCount(), 36u);
    EXPECT_EQ(model.nodes[1].mesh.indexCount(), 3u);
    EXPECT_EQ(linesAt(LogLevel::Warning).size(), 2u);
}

TEST_F(ModelTest, ValuesThatAreNotNumbersAreOneWarningPerFile)
{
    const std::string face = "f 1 2 3\n";
    const struct
    {
        const char* name;
        std::string obj;
        const char16_t* line; // nullptr: no warning
    } cases[] = {
        {"numbers as written", "v 1e5 -.5 +2.\nv 0.25 1E-3 7 # a note\nv 0 1 0\nvt 0.5 .5\nvn 0 0 1\n" + face, nullptr},
        {"a letter", "v 0 0 zz\nv 1 0 0\nv 0 1 0\n" + face,
         u"v, vn, vt の 1 行に数値でない値があります（最初は 1 行目）"},
        {"trailing text and a lone exponent, lines ending in CR LF",
         "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.5 0.5abc\r\nvn 0 0 1e\r\n" + face,
         u"v, vn, vt の 2 行に数値でない値があります（最初は 4 行目）"},
        {"the last line without a break", "v 0 0 0\rv 1 0 0\rv 0 1 0\r" + face + "vn 0 nan 1",
         u"v, vn, vt の 1 行に数値でない値があります（最初は 5 行目）"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.test.log.clear();
        uint32 id = 0;
        const String file = write("numbers.obj", c.obj);
        const ModelData& model = load(file, id);
        // A bad value costs a warning but not the model: the triangle is still built.
        ASSERT_EQ(model.nodes.size(), 1u) << "the values stay as read";
        const std::vector<String> warnings = linesAt(LogLevel::Warning);
        if (c.line == nullptr)
        {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        // Exactly one line, even for the file with two bad lines.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].startsWith(u"OBJ ファイル \"" + file + u"\": ")) << ToUTF8(warnings[0]);
        EXPECT_TRUE(warnings[0].includes(StringView(c.line))) << ToUTF8(warnings[0]);
    }
}

TEST_F(ModelTest, NamesWrittenOnWindowsAreFoundInAnyCase)
{
    write(u8"モデル/Textures/Wood.PNG", "not read at load");
    // The names below differ from the disk in the case of their letters and use backslashes, so
    // finding them takes both a change of separator and a search that ignores case.
    write(u8"モデル/Lib/Crate.MTL", "newmtl wood\nmap_Kd textures\\WOOD.png\nmap_Ka missing\\Dark.png\n"
                                    "map_Ks /absolute/Shine.png\n");
    const String obj =
        write(u8"モデル/箱.obj", "mtllib lib\\crate.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl wood\nf 1 2 3\n");
    uint32 id = 0;
    const ModelData& model = load(obj, id);
    ASSERT_EQ(model.nodes.size(), 1u);
    const Material& m = model.nodes[0].material;
    // The name shows that "lib\crate.mtl" led to Lib/Crate.MTL; without the library the material
    // would be the default one, whose name is empty.
    EXPECT_EQ(m.name, u"wood");
    // Texture names count from the OBJ file's folder, found as the disk
    // spells them.
    EXPECT_EQ(ToUTF8(m.diffuseTexture), ToUTF8(path(u8"モデル/Textures/Wood.PNG")));
    // Not found: the name as written.
    EXPECT_EQ(ToUTF8(m.ambientTexture), ToUTF8(path(u8"モデル/missing/Dark.png")));
    // An absolute name is kept.
    EXPECT_EQ(m.specularTexture, u"/absolute/Shine.png");
    EXPECT_TRUE(linesAt(LogLevel::Fail).empty());
}

TEST_F(ModelTest, LibraryNamesWithBackslashesAcrossTheReadersChunks)
{
    write("lib/crate.mtl", "newmtl wood\n");
    // The file is read 65,536 bytes at a time: the line, or its keyword,
    // may begin in one chunk and end in the next; lines end as the parser
    // ends them.
    for (const std::string lineEnd : {"\n", "\r\n", "\r"})
    {
        // The byte at which the mtllib line starts. Its two leading spaces put the keyword two
        // bytes later: from 65530 the first chunk ends after "mtll", from 65533 after the "m"
        // alone, and from 65536 the whole line lies in the second chunk.
        for (std::size_t keywordAt : {std::size_t{0}, std::size_t{65530}, std::size_t{65533}, std::size_t{65536}})
        {
            SCOPED_TRACE(std::to_string(keywordAt) + " " + std::to_string(lineEnd.size()));
            // The "#", the spaces and the line break add up to keywordAt bytes. Zero is handled
            // apart, since 0 - 2 in an unsigned type would ask for an enormous string.
            std::string obj = keywordAt == 0 ? std::string() : "#" + std::string(keywordAt - 2, ' ') + "\n";
            // The last line is a comment with both a backslash and the keyword, which must not be
            // taken for a library line.
            for (const char* line : {"  mtllib lib\\crate.mtl", "v 0 0 0", "v 1 0 0", "v 0 1 0", "usemtl wood",
                                     "f 1 2 3", "# a\\b mtllib"})
            {
                obj += line + lineEnd;
            }
            uint32 id = 0;
            const ModelData& model = load(write("long.obj", obj), id);
            ASSERT_EQ(model.nodes.size(), 1u);
            // Only a library that was found can give this name, so the check covers the rewritten
            // path in every combination of cut and line end.
            EXPECT_EQ(model.nodes[0].material.name, u"wood");
        }
    }
}

TEST_F(ModelTest, AMissingLibraryIsAWarning)
{
    uint32 id = 0;
    const ModelData& model = load(write("alone.obj", "mtllib nowhere.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), id);
    // The model is made all the same, with the default material. With no materials at hand, the
    // shape without one is not reported as a failure either.
    ASSERT_NE(id, 0u);
    ASSERT_EQ(model.nodes.size(), 1u);
    EXPECT_TRUE(model.nodes[0].material.name.isEmpty());
    EXPECT_TRUE(linesAt(LogLevel::Fail).empty());
    EXPECT_FALSE(linesAt(LogLevel::Warning).empty());
}

TEST_F(ModelTest, TexturesAreCountedPerPartAcrossModels)
{
    // Material c has no texture, so a part that uses it adds nothing to the counts.
    write("shared.mtl", "newmtl a\nmap_Kd wood.png\nnewmtl b\nmap_Kd stone.png\nnewmtl c\n");
    const char twoParts[] = "mtllib shared.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                            "o one\nusemtl a\nf 1 2 3\no two\nusemtl a\nf 3 2 1\no three\nusemtl c\nf 1 2 3\n";
    const char stone[] = "mtllib shared.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                         "o one\nusemtl a\nf 1 2 3\no two\nusemtl b\nf 3 2 1\n";
    // The first model uses the wood in two parts and nothing in the third; the second model uses
    // the wood once and the stone once.
    const uint32 first = engine.models().load(write("first.obj", twoParts));
    const uint32 second = engine.models().load(write("second.obj", stone));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const std::string wood = ToUTF8(path("wood.png"));
    const std::string stonePath = ToUTF8(path("stone.png"));
    // From here on the registry answers false for the stone, as if others had registered it
    // before.
    registry.taken.insert(path("stone.png"));

    // Undoing what was never done does nothing.
    engine.models().unregisterTextures(first);
    // Two parts ask for the wood but the registry hears of it once. The second model then only
    // adds to the count of the wood, and its sole new call is the one for the stone, which is
    // refused.
    engine.models().registerTextures(first);
    engine.models().registerTextures(second);
    EXPECT_THAT(registry.calls, ElementsAre("register " + wood, "register " + stonePath));
    registry.calls.clear();

    const int releases = engine.releases();
    // Releasing a model also undoes its texture registrations, with no call to unregisterTextures.
    // Of the three uses of the wood one is left, so the registry is not called yet.
    engine.models().release(first);
    // One for the model, one for the mesh of each of its three nodes.
    EXPECT_EQ(engine.releases(), releases + 4);
    // The second model still uses the wood; the first is gone.
    EXPECT_TRUE(registry.calls.empty());
    EXPECT_TRUE(engine.models().getData(first).nodes.empty());
    // The id is no longer in use, and undoing its textures again must not take away the use that
    // the second model still holds.
    engine.models().unregisterTextures(first);
    // The last use of the wood goes, so it is unregistered now.
    engine.models().release(second);
    // The stone was registered by someone else: it stays theirs.
    EXPECT_THAT(registry.calls, ElementsAre("unregister " + wood));
    registry.calls.clear();

    // Counts start again from nothing.
    const uint32 third = engine.models().load(path("second.obj"));
    engine.models().registerTextures(third);
    EXPECT_THAT(registry.calls, ElementsAre("register " + wood, "register " + stonePath));
}

TEST(ModelTextures, TheProgramRegistersThemAsTextureAssets)
{
    // Unlike the fixture, this engine keeps its own model factory, so the calls reach the real
    // asset component.
    test::Render3DEngine engine;
    ASSERT_TRUE(engine.start());
    test::WriteFileBytes(engine.folder / "m.mtl", "newmtl a\nmap_Kd wood.png\n");
    test::WriteFileBytes(engine.folder / "m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n");
    const uint32 id = engine.models().load(test::PathText(engine.folder / "m.obj"));
    ASSERT_NE(id, 0u);
    // Must be spelled just as the model builds the path, since the registration is looked up by
    // that text. No wood.png is ever written: registering needs the name, not the file.
    const String texture = test::PathText(engine.folder / "wood.png");
    ISorvantAsset& assets = *SorvantEngine::GetAsset();
    EXPECT_FALSE(assets.isRegistered(u"Texture", texture));
    engine.models().registerTextures(id);
    EXPECT_TRUE(assets.isRegistered(u"Texture", texture));
    // The release alone has to remove the asset, as nothing here calls unregisterTextures.
    engine.models().release(id);
    EXPECT_FALSE(assets.isRegistered(u"Texture", texture));
}

} // namespace
} // namespace sorv
