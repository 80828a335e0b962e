// The OBJ reader's corners as the parser gave them: an index past the
// range of the parser's int is read as the end of that range on its side,
// exactly, wherever the reader's 65,536-byte chunks cut the number, and
// the numbers in range that a cut holds back are read as written.
#include "engine/render3d/ObjFile.hpp"
#include "engine/core/ByteArray.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sorv {
namespace {

constexpr int32 Vertices = 3;

// The third corner of the first face, its first byte `cutAfter` bytes
// before the end of the first chunk (none: no cut).
ObjCorner ThirdCorner(const std::string& corner, std::size_t cutAfter)
{
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    const std::string lead = "f 1/1/1 2/1/1 ";
    if (cutAfter > 0)
    {
        obj += "#" + std::string(65536 - cutAfter - lead.size() - obj.size() - 2, ' ') + "\n";
    }
    obj += lead + corner + "\n";
    ByteArray reader(obj.data(), static_cast<int64>(obj.size()));
    const ObjContent content = ParseObj(reader, {});
    if (!content.parsed || content.shapes.empty() || content.shapes[0].corners.size() != 3)
    {
        ADD_FAILURE() << "not parsed: " << content.error;
        return {};
    }
    return content.shapes[0].corners[2];
}

TEST(ObjFileTest, AnIndexPastTheParsersIntIsTheEndOfItsRangeWhereverTheChunksCutIt)
{
    // One-based in the file, zero-based in a corner; a negative index
    // counts back from the end of its list.
    constexpr int32 Largest = 2147483647;
    constexpr int32 Smallest = -Largest - 1;
    const struct
    {
        const char* corner;
        int32 position;
        int32 texcoord;
        int32 normal;
    } cases[] = {
        {"4294967295", Largest - 1, -1, -1},
        {"99999999999999999999", Largest - 1, -1, -1},
        {"+0004294967297", Largest - 1, -1, -1},
        {"-4294967297", Vertices + Smallest, -1, -1},
        {"3/4294967297/1", 2, Largest - 1, 0},
        {"3//-99999999999", 2, -1, 1 + Smallest},
        // In range: as written.
        {"2147483647", Largest - 1, -1, -1},
        {"-2147483648", Vertices + Smallest, -1, -1},
        {"0000000000003", 2, -1, -1},
        {"123456789/1/1", 123456788, 0, 0},
    };
    for (const auto& c : cases)
    {
        for (const std::size_t cutAfter : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{9}})
        {
            SCOPED_TRACE(std::string(c.corner) + " cut after " + std::to_string(cutAfter));
            const ObjCorner corner = ThirdCorner(c.corner, cutAfter);
            EXPECT_EQ(corner.position, c.position);
            EXPECT_EQ(corner.texcoord, c.texcoord);
            EXPECT_EQ(corner.normal, c.normal);
        }
    }
}

} // namespace
} // namespace sorv
