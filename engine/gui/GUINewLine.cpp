/*
 * Keeps the shared type name, built on the first call.
 */
#include "engine/gui/GUINewLine.hpp"

namespace sorv {

const String& GUINewLine::TypeName()
{
    static const String name = u"NewLine";
    return name;
}

} // namespace sorv
