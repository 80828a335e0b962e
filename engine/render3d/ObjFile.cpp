#include "engine/render3d/ObjFile.hpp"

#include "engine/render3d/ObjIndexToken.hpp"
#include "engine/render3d/ObjNumberToken.hpp"

// The one source that compiles the parser.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>

namespace sorv {

namespace {

// Reads bytes in place, so that a library is not copied into a stream.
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

// The parser ends a line at "\n", "\r" or both: the first of them from p,
// or null.
char* LineEnd(char* p, char* end)
{
    char* const newline = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    char* const carriageReturn =
        static_cast<char*>(std::memchr(p, '\r', static_cast<std::size_t>((newline ? newline : end) - p)));
    return carriageReturn ? carriageReturn : newline;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Streams a reader to the parser a chunk at a time, so that a large file
// is never held whole, and mends three kinds of line on the way:
// - the parser takes "\\" in mtllib names for an escape, but names written
//   on Windows separate folders with it: in those lines it becomes "/";
// - "vw" lines (skin weights, which nothing here reads) become comments:
//   the parser turns their numbers into integers without a range check;
// - a face's index past the range of the parser's int (which would wrap to
//   another vertex) is written as the end of that range (ObjIndexToken).
// It also notes the "v", "vn" and "vt" lines with a value that is not a
// number, which the parser reads as far as it can without a word.
// A chunk never ends inside the keyword that starts a line, nor inside a
// face's index that may yet leave the range: those bytes wait for the next
// chunk, which is filled whole unless the file ends.
class ReaderBuffer final : public std::streambuf
{
public:
    explicit ReaderBuffer(IReader& source) : m_source(source) {}

    const ObjNumberTrouble& numberTrouble() const { return m_numberTrouble; }

protected:
    int_type underflow() override
    {
        char* const begin = m_chunk.data();
        if (m_heldSize > 0)
        {
            std::memmove(begin, m_held, m_heldSize);
        }
        int64 read = 0;
        for (int64 got = 1; got > 0 && m_heldSize + read < m_chunk.size();)
        {
            got = m_source.read(begin + m_heldSize + read, static_cast<int64>(m_chunk.size() - m_heldSize) - read);
            read += std::max<int64>(got, 0);
        }
        char* end = begin + m_heldSize + read;
        m_heldSize = 0;
        if (end == begin)
        {
            // The last line may end without a line break.
            endLine('\n');
            return traits_type::eof();
        }
        char* const held = mendLines(begin, end);
        if (read > 0 && held > begin)
        {
            m_held = held;
            m_heldSize = static_cast<std::size_t>(end - held);
            end = held;
        }
        setg(begin, begin, end);
        return traits_type::to_int_type(*begin);
    }

private:
    enum class Line
    {
        Start,
        // Reading the keyword that starts the line.
        Keyword,
        Library,
        Numbers,
        Face,
        Other,
    };

    // What the line holds once its keyword is whole.
    Line lineAfter(char* keyword, std::size_t length)
    {
        const std::string_view name(keyword, length);
        if (name == "mtllib")
        {
            return Line::Library;
        }
        if (name == "vw")
        {
            keyword[0] = '#';
            return Line::Other;
        }
        if (name == "v" || name == "vn" || name == "vt")
        {
            m_token.reset();
            return Line::Numbers;
        }
        if (name == "f")
        {
            m_index.reset();
            return Line::Face;
        }
        return Line::Other;
    }

    void mendIndex(char* p)
    {
        switch (m_index.add(*p))
        {
        case ObjIndexToken::Step::Keep:
            break;
        case ObjIndexToken::Step::FirstSignificantDigit:
            m_indexStart = p;
            break;
        case ObjIndexToken::Step::LeftTheRange:
        {
            // At least ten digits from the first significant one; the parser
            // reads up to the first that is no digit.
            const std::string_view limit = m_index.limitDigits();
            const std::size_t read = static_cast<std::size_t>(p + 1 - m_indexStart);
            std::memcpy(m_indexStart, limit.data(), std::min(limit.size(), read));
            std::fill(m_indexStart + std::min(limit.size(), read), p + 1, 'x');
            break;
        }
        case ObjIndexToken::Step::PastTheRange:
            *p = 'x';
            break;
        }
    }

    void endToken()
    {
        m_lineHasTrouble = m_lineHasTrouble || (!m_token.empty() && !m_token.isNumber());
        m_token.reset();
    }

    // Counts lines as the parser does: "\r\n" ends one.
    void endLine(char c)
    {
        if (c == '\n' && m_afterCarriageReturn)
        {
            m_afterCarriageReturn = false;
            m_line = Line::Start;
            return;
        }
        m_afterCarriageReturn = c == '\r';
        endToken();
        ++m_linesEnded;
        if (m_lineHasTrouble && m_numberTrouble.lines++ == 0)
        {
            m_numberTrouble.firstLine = m_linesEnded;
        }
        m_lineHasTrouble = false;
        m_line = Line::Start;
    }

    // Where the line's keyword began when the chunk ends inside it, else end.
    char* mendLines(char* p, char* const end)
    {
        char* const chunkBegin = p;
        char* keyword = p;
        // Only bytes of this chunk are ever rewritten.
        m_indexStart = chunkBegin;
        while (p < end)
        {
            switch (m_line)
            {
            case Line::Start:
                if (*p != '\n')
                {
                    m_afterCarriageReturn = false;
                }
                if (IsSpace(*p))
                {
                    ++p;
                    break;
                }
                keyword = p;
                m_line = Line::Keyword;
                break;
            case Line::Keyword:
                if (IsSpace(*p))
                {
                    m_line = lineAfter(keyword, static_cast<std::size_t>(p - keyword));
                    ++p;
                }
                else if (IsLineEnd(*p))
                {
                    m_line = Line::Other;
                }
                else
                {
                    ++p;
                }
                break;
            case Line::Library:
                if (IsLineEnd(*p))
                {
                    endLine(*p);
                }
                else if (*p == '\\')
                {
                    *p = '/';
                }
                ++p;
                break;
            case Line::Numbers:
                if (IsLineEnd(*p))
                {
                    endLine(*p);
                }
                else if (IsSpace(*p))
                {
                    endToken();
                }
                else if (*p == '#' && m_token.empty())
                {
                    // The rest is a comment.
                    m_line = Line::Other;
                    break;
                }
                else
                {
                    m_token.add(*p);
                }
                ++p;
                break;
            case Line::Face:
                if (IsLineEnd(*p))
                {
                    endLine(*p);
                }
                else if (IsSpace(*p) || *p == '/')
                {
                    m_index.reset();
                }
                else
                {
                    mendIndex(p);
                }
                ++p;
                break;
            case Line::Other:
                p = LineEnd(p, end);
                if (p == nullptr)
                {
                    return end;
                }
                endLine(*p);
                ++p;
                break;
            }
        }
        if (m_line == Line::Keyword)
        {
            // Read again from the keyword's start with the next chunk.
            m_line = Line::Start;
            return keyword;
        }
        if (m_line == Line::Face && m_index.undecided() && m_indexStart > chunkBegin)
        {
            m_index.restartDigits();
            return m_indexStart;
        }
        return end;
    }

    IReader& m_source;
    std::array<char, 1 << 16> m_chunk{};
    // The bytes at the end of the last chunk that the parser has not had.
    char* m_held = nullptr;
    std::size_t m_heldSize = 0;
    Line m_line = Line::Start;
    ObjNumberToken m_token;
    ObjIndexToken m_index;
    // The first significant digit of the face's index being read.
    char* m_indexStart = nullptr;
    bool m_lineHasTrouble = false;
    bool m_afterCarriageReturn = false;
    uint32 m_linesEnded = 0;
    ObjNumberTrouble m_numberTrouble;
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

} // namespace

ObjContent ParseObj(IReader& source, const MaterialLibraryReader& readLibrary)
{
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    ReaderBuffer buffer(source);
    std::istream stream(&buffer);
    LibraryReader reader(readLibrary);

    ObjContent content;
    content.parsed = tinyobj::LoadObj(&attributes, &shapes, &materials, &content.warning, &content.error, &stream,
                                      &reader, true, false);
    content.numberTrouble = buffer.numberTrouble();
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
