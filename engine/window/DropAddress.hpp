#pragma once
// What one dropped item names. The window system hands a drop's items
// either as paths or as the addresses the dragging program sent ("file:"
// addresses of a text/uri-list); an address names a file of this machine
// when its host is empty or "localhost", and its percent-escapes are
// decoded. Pure logic.

#include <string>
#include <string_view>

namespace sorv {

enum class DropRefusal
{
    None,
    // An address of a file on another host.
    OtherHost,
    // An address without a path ("file://localhost").
    NoPath,
    // The path holds a NUL, which no file name can: taken short, it would
    // name another file.
    NulInPath,
};

struct DroppedPath
{
    std::string path;
    DropRefusal refusal = DropRefusal::None;
};

DroppedPath ReadDropItem(std::string_view item);

} // namespace sorv
