#pragma once
// A model read from an OBJ file and the MTL libraries it names, through the
// engine's files (an embedded "/digits" path included). Library and texture
// names are looked up in the OBJ file's folder as written on Windows ("\"
// separates folders, case does not matter); an absolute name is kept.
// Every problem is logged: the parser's warnings and values that are not
// numbers at Warning, its errors at Fail.

#include "engine/core/FilePath.hpp"
#include "engine/render3d/ModelData.hpp"

namespace sorv {

// No nodes when the file cannot be read or parsed, or when none of its
// shapes keeps a triangle.
ModelData ReadObjModel(const FilePath& path);

} // namespace sorv
