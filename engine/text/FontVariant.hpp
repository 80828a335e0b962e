#pragma once
// A font's style. The number is kept as given; any number not listed draws
// as Plain.

#include "engine/core/Types.hpp"

namespace sorv {

enum class FontVariant : int32
{
    Plain = 0,
    Bold = 1,
    Italic = 2,
    BoldItalic = 3,
    Aliased = 4,
    AliasedBold = 5,
    AliasedItalic = 6,
    AliasedBoldItalic = 7,
    Outlined = 8,
};

namespace fontVariant {

inline bool IsListed(int32 v)
{
    return v >= 0 && v <= 8;
}
inline bool IsBold(int32 v)
{
    return IsListed(v) && v != 8 && (v & 1);
}
inline bool IsItalic(int32 v)
{
    return IsListed(v) && v != 8 && (v & 2);
}
inline bool IsAliased(int32 v)
{
    return v >= 4 && v <= 7;
}
inline bool IsOutlined(int32 v)
{
    return v == 8;
}

} // namespace fontVariant

} // namespace sorv
