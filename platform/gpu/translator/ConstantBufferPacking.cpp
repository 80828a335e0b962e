/*
 * Computes two layouts of the same member list, Direct3D's and GLSL's std140, and compares them.
 * Both walk the members with a byte cursor and recurse into structures; they differ in alignment
 * and in whether the last row is padded. FirstUnstatableMember checks a block's given offsets
 * against std140's rules, and hands nested structures to NestedMismatch, which demands equal
 * offsets.
 */
#include "platform/gpu/translator/ConstantBufferPacking.hpp"

namespace sorv::platform::gpu::translator {

namespace {

constexpr std::uint32_t RowBytes = 16;

std::uint32_t RoundUp(std::uint32_t value, std::uint32_t to)
{
    // Integer division drops the remainder: 20 to 16 gives 32, while 32 stays 32.
    return (value + to - 1) / to * to;
}

bool StartsRow(const PackedType& type)
{
    return type.elements > 1 || type.kind != PackedType::Kind::Vector;
}

// One element of the type, arrays aside.
std::uint32_t Direct3DElementSize(const PackedType& type)
{
    switch (type.kind)
    {
    case PackedType::Kind::Vector:
        return type.components * type.componentBytes;
    case PackedType::Kind::Matrix:
        // Only the vectors before the last take a full row: three vectors of three floats are 16 *
        // 2 + 12 = 44 bytes.
        return RowBytes * (type.vectors - 1) + type.components * type.componentBytes;
    case PackedType::Kind::Structure:
    {
        const std::vector<PackedMember> offsets = PackLikeDirect3D(type.members);
        return offsets.empty() ? 0 : offsets.back().offset + Direct3DSize(type.members.back());
    }
    }
    return 0;
}

std::uint32_t Std140Alignment(const PackedType& type)
{
    if (StartsRow(type))
    {
        return RowBytes;
    }
    // std140 aligns a three-component vector like one of four: 16 bytes for floats, against 8 for
    // two components.
    const std::uint32_t components = type.components == 3 ? 4 : type.components;
    return components * type.componentBytes;
}

// Declared ahead because it and Std140Offsets call each other for nested structures.
std::uint32_t Std140ElementSize(const PackedType& type);

// The offsets std140 gives the members of a structure.
std::vector<std::uint32_t> Std140Offsets(const std::vector<PackedType>& members)
{
    std::vector<std::uint32_t> offsets;
    std::uint32_t cursor = 0;
    for (const PackedType& member : members)
    {
        cursor = RoundUp(cursor, Std140Alignment(member));
        offsets.push_back(cursor);
        cursor += Std140ElementSize(member) * (member.elements > 1 ? member.elements : 1);
    }
    return offsets;
}

// Padded to its alignment, as std140 strides an array of it.
std::uint32_t Std140ElementSize(const PackedType& type)
{
    switch (type.kind)
    {
    case PackedType::Kind::Vector:
        // A lone vector keeps its bare size, so a float may follow three floats at offset 12; as
        // an array element it takes a row.
        return type.elements > 1 ? RowBytes : type.components * type.componentBytes;
    case PackedType::Kind::Matrix:
        // The last vector is padded as well: 48 bytes where Direct3D counts 44.
        return RowBytes * type.vectors;
    case PackedType::Kind::Structure:
    {
        const std::vector<std::uint32_t> offsets = Std140Offsets(type.members);
        const std::uint32_t end =
            offsets.empty() ? 0
                            : offsets.back() + Std140ElementSize(type.members.back()) * type.members.back().elements;
        return RoundUp(end, RowBytes);
    }
    }
    return 0;
}

// In a nested structure of a float and then two floats, Direct3D puts the second member at 4 and
// std140 at 8, so that member is named.
std::optional<std::string> NestedMismatch(const PackedType& structure, const std::string& prefix)
{
    const std::vector<PackedMember> direct3D = PackLikeDirect3D(structure.members);
    const std::vector<std::uint32_t> std140 = Std140Offsets(structure.members);
    for (std::size_t n = 0; n < structure.members.size(); ++n)
    {
        const std::string name = prefix + "." + structure.memberNames[n];
        // A non-array has stride 0 in the Direct3D list, so strides are compared for arrays only.
        const bool strideDiffers =
            structure.members[n].elements > 1 && direct3D[n].arrayStride != Std140ElementSize(structure.members[n]);
        if (direct3D[n].offset != std140[n] || strideDiffers)
        {
            return name;
        }
        if (structure.members[n].kind == PackedType::Kind::Structure)
        {
            if (auto inner = NestedMismatch(structure.members[n], name))
            {
                return inner;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::uint32_t Direct3DSize(const PackedType& type)
{
    const std::uint32_t element = Direct3DElementSize(type);
    if (type.elements <= 1)
    {
        return element;
    }
    // An array of three floats is 16 * 2 + 4 = 36 bytes, which lets a following float sit at 36.
    return RoundUp(element, RowBytes) * (type.elements - 1) + element;
}

std::vector<PackedMember> PackLikeDirect3D(const std::vector<PackedType>& members)
{
    std::vector<PackedMember> packed;
    std::uint32_t cursor = 0;
    for (const PackedType& member : members)
    {
        const std::uint32_t size = Direct3DSize(member);
        // With the cursor at 8, three floats would end at 20, past the row, and move to 16; two
        // floats end at 16 exactly and stay.
        if (StartsRow(member) || cursor % RowBytes + size > RowBytes)
        {
            cursor = RoundUp(cursor, RowBytes);
        }
        packed.push_back({cursor, member.elements > 1 ? RoundUp(Direct3DElementSize(member), RowBytes) : 0});
        cursor += size;
    }
    return packed;
}

// offsets and memberNames run parallel to block.members, and the members must come in ascending
// offset order, since each is held against the end of the one before.
std::optional<std::string> FirstUnstatableMember(const PackedType& block, const std::vector<PackedMember>& offsets)
{
    std::uint32_t end = 0;
    for (std::size_t n = 0; n < block.members.size(); ++n)
    {
        const PackedType& member = block.members[n];
        const std::uint32_t offset = offsets[n].offset;
        const bool strideDiffers = member.elements > 1 && offsets[n].arrayStride != Std140ElementSize(member);
        if (offset % Std140Alignment(member) != 0 || offset < end || strideDiffers)
        {
            return block.memberNames[n];
        }
        if (member.kind == PackedType::Kind::Structure)
        {
            if (auto inner = NestedMismatch(member, block.memberNames[n]))
            {
                return inner;
            }
        }
        // This end includes std140's padding: an array of three floats ends at 48, so a float
        // Direct3D puts at 36 is refused.
        end = offset + Std140ElementSize(member) * member.elements;
    }
    return std::nullopt;
}

bool FloatsOnly(const PackedType& type)
{
    if (type.kind != PackedType::Kind::Structure)
    {
        return type.floating && type.componentBytes == 4;
    }
    // A structure without members passes.
    for (const PackedType& member : type.members)
    {
        if (!FloatsOnly(member))
        {
            return false;
        }
    }
    return true;
}

} // namespace sorv::platform::gpu::translator
