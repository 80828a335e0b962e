#pragma once
// Where Direct3D puts the members of a constant buffer, and whether GLSL
// can say the same. Direct3D packs into 16-byte rows: a scalar or vector
// never straddles a row; an array element, a matrix row or column (its
// layout's vectors) and a structure start a row, and the last of them is
// not padded, so a scalar may follow in the same row. GLSL's std140 with
// offset qualifiers can state an offset only when it keeps the member's
// alignment and clears the end of the member before it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorv::platform::gpu::translator {

struct PackedType
{
    enum class Kind
    {
        // components of componentBytes each (1 for a scalar).
        Vector,
        // vectors of components each, in memory order (columns of a
        // column-major matrix).
        Matrix,
        Structure,
    };
    Kind kind = Kind::Vector;
    std::uint32_t components = 1;
    std::uint32_t componentBytes = 4;
    std::uint32_t vectors = 1;
    bool floating = true;
    // Elements of an array (1 when it is none), all dimensions together.
    std::uint32_t elements = 1;
    // Of a structure.
    std::vector<PackedType> members;
    std::vector<std::string> memberNames;
};

struct PackedMember
{
    std::uint32_t offset = 0;
    // The stride of an array (16 or a multiple), 0 when it is none.
    std::uint32_t arrayStride = 0;
};

// The offsets Direct3D gives the members of a structure of that kind.
std::vector<PackedMember> PackLikeDirect3D(const std::vector<PackedType>& members);

// The size of the type as Direct3D packs it: the last row unpadded.
std::uint32_t Direct3DSize(const PackedType& type);

// The first member (a name from memberNames, nested ones as "outer.inner")
// whose offset std140 with offset qualifiers cannot state; nothing when
// every one can. Members of nested structures cannot carry offsets: they
// must fall where std140 puts them.
std::optional<std::string> FirstUnstatableMember(const PackedType& block, const std::vector<PackedMember>& offsets);

// Whether every component of the type is a 32-bit float.
bool FloatsOnly(const PackedType& type);

} // namespace sorv::platform::gpu::translator
