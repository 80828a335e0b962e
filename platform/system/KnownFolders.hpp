#pragma once
// The user's folders, following the XDG base directory rules. Paths are
// UTF-8 and carry no trailing "/".

#include <string>

namespace sorv::platform {

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share (the home
// folder from the password database when HOME is unset); "" when there is
// no home folder at all.
std::string UserDataHome();

// A folder only this user can enter: $XDG_RUNTIME_DIR when it is a folder
// owned by the user, else "sorvant-<uid>" under $TMPDIR (or /tmp), created
// with mode 0700. A name taken by another user or by a link is not used: the
// answer is then "".
std::string PrivateTempFolder();

// Creates an empty file with a unique name (prefix and six random
// characters) in folder, readable only by the user; "" on failure.
[[nodiscard]] std::string CreateUniqueFile(const std::string& folder, const std::string& prefix);

} // namespace sorv::platform
