/*
 * Reads a boolean setting; " True " gives true, while "1" or an empty text gives an absent value.
 */
#include "engine/core/ParseBool.hpp"

namespace sorv {

Optional<bool> ParseBool(const String& text)
{
    const String word = text.trimmed().lowercased();
    if (word == u"true")
    {
        return true;
    }
    if (word == u"false")
    {
        return false;
    }
    return {};
}

} // namespace sorv
