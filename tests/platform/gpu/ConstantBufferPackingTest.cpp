/*
 * Checks where constant buffer members land under Direct3D's packing, and whether GLSL's std140
 * layout can state the same offsets. Small helpers build the type trees; PackLikeDirect3D turns a
 * block's members into offsets, and FirstUnstatableMember then takes the block together with that
 * result. The size of an array and the search for non-float members are checked at the end.
 */
#include "platform/gpu/translator/ConstantBufferPacking.hpp"

#include <gtest/gtest.h>

namespace sorv::platform::gpu::translator {
namespace {

// Kind and floating keep their defaults here; Matrix() and the integer case change them
// afterwards.
PackedType Floats(std::uint32_t components, std::uint32_t elements = 1)
{
    PackedType type;
    type.components = components;
    type.elements = elements;
    return type;
}

// For a column-major matrix, vectors is the number of columns and components the length of each.
PackedType Matrix(std::uint32_t vectors, std::uint32_t components)
{
    PackedType type = Floats(components);
    type.kind = PackedType::Kind::Matrix;
    type.vectors = vectors;
    return type;
}

PackedType Block(std::vector<PackedType> members)
{
    PackedType block;
    block.kind = PackedType::Kind::Structure;
    // Members are named by position, m0, m1 and so on, which the expected names in the test rely
    // on. The names come before the move below, which empties the list being counted.
    for (std::size_t n = 0; n < members.size(); ++n)
    {
        block.memberNames.push_back("m" + std::to_string(n));
    }
    block.members = std::move(members);
    return block;
}

TEST(ConstantBufferPackingTest, MembersGetDirect3DsOffsetsAndGlslIsAskedWhetherItCanSayThem)
{
    PackedType integers = Floats(1);
    integers.floating = false;
    struct Case
    {
        const char* name;
        PackedType block;
        std::vector<std::uint32_t> offsets;
        const char* unstatable; // null when std140 can state every offset
    };
    // Offsets are in bytes and rows are 16 bytes. After a float3, a float2 would cross from 12 to
    // 20, so it moves to 16. A float3x3 ends at 2 * 16 + 12 = 44, where Direct3D puts the next
    // scalar, while std140 pads the matrix to 48 and cannot state 44.
    const Case cases[] = {
        // float f; float3 v; float a[2]; float b: the array's last element
        // is not padded, so b shares its row.
        {"tail after an array", Block({Floats(1), Floats(3), Floats(1, 2), Floats(1)}), {0, 4, 16, 36}, "m1"},
        {"no straddling", Block({Floats(3), Floats(2), Floats(2)}), {0, 16, 24}, nullptr},
        {"scalars fill a row",
         Block({Floats(1), Floats(1), Floats(1), Floats(1), Floats(1)}),
         {0, 4, 8, 12, 16},
         nullptr},
        // float4x3 column-major: three vectors of four, the last unpadded.
        {"matrix then scalar", Block({Matrix(3, 4), Floats(1)}), {0, 48}, nullptr},
        {"float3x3 then scalar", Block({Matrix(3, 3), Floats(1)}), {0, 44}, "m1"},
        {"array starts a row", Block({Floats(1), Floats(2, 3)}), {0, 16}, nullptr},
        {"structure starts a row", Block({Floats(1), Block({Floats(2)}), Floats(1)}), {0, 16, 24}, "m2"},
        {"mixed tail", Block({integers, Floats(1, 2), Floats(1)}), {0, 16, 36}, "m2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<PackedMember> packed = PackLikeDirect3D(c.block.members);
        std::vector<std::uint32_t> offsets;
        for (const PackedMember& member : packed)
        {
            offsets.push_back(member.offset);
        }
        EXPECT_EQ(offsets, c.offsets);
        const std::optional<std::string> unstatable = FirstUnstatableMember(c.block, packed);
        EXPECT_EQ(unstatable.value_or(""), c.unstatable ? c.unstatable : "");
    }
    // The first element takes a full row and the last only its own four bytes: 16 + 4 = 20.
    EXPECT_EQ(Direct3DSize(Floats(1, 2)), 20u);
    EXPECT_TRUE(FloatsOnly(Block({Floats(3), Matrix(4, 4)})));
    // The integer sits one structure down, so the check has to descend into nested blocks.
    EXPECT_FALSE(FloatsOnly(Block({Floats(3), Block({integers})})));
}

} // namespace
} // namespace sorv::platform::gpu::translator
