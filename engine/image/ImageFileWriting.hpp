#pragma once
// Writing an encoded picture to a file whole or not at all: the encoder
// writes into memory first, and the bytes then replace the file (its parent
// folders made when missing), so a failure half-way leaves an existing file
// as it was.

#include "engine/core/FilePath.hpp"
#include "engine/core/IWriter.hpp"

#include <functional>

namespace sorv::imageImpl {

// False when the encoder fails or the file cannot be written.
bool WriteImageFile(const FilePath& path, const std::function<bool(IWriter&)>& encode);

} // namespace sorv::imageImpl
