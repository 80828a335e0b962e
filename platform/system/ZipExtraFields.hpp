#pragma once
// The extra fields of a ZIP central directory entry that bear on its name.

#include <optional>
#include <string>
#include <string_view>

namespace sorv::platform {

// The UTF-8 name of the Unicode path field (id 0x7075), when the extra
// fields hold one of version 1 whose checksum matches the stored name: a
// field written for another name (the entry renamed by a tool that kept the
// field) is not the entry's name.
std::optional<std::string> UnicodePathField(std::string_view extra, std::string_view storedName);

} // namespace sorv::platform
