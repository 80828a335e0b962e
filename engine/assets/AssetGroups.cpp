/*
 * Function-local statics keep the group names usable from another file's static initialisers,
 * whatever order those run in.
 */
#include "engine/assets/AssetGroups.hpp"

namespace sorv::AssetGroup {

const String& Font()
{
    static const String name(u"Font");
    return name;
}

const String& Sound()
{
    static const String name(u"Sound");
    return name;
}

const String& Texture()
{
    static const String name(u"Texture");
    return name;
}

} // namespace sorv::AssetGroup
