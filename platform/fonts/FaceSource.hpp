#pragma once
// Where a face's bytes are: a file, or bytes in memory that every face
// opened from them shares.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::fonts {

struct FaceSource
{
    std::string path; // empty for memory
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    long index = 0;
};

} // namespace sorv::platform::fonts
