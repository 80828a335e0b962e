#pragma once
// The table of files packed into the executable at build time
// (cmake/Resources.cmake), addressed by resource number.

#include <cstddef>
#include <cstdint>
#include <span>

namespace sorv::platform {

struct EmbeddedResource
{
    std::uint32_t number;
    const unsigned char* data;
    std::size_t size;
};

// Defined by the generated source of the `sorv_resources` library.
std::span<const EmbeddedResource> EmbeddedResourceTable();

// The files one program embeds besides the table (a test program's
// fixtures, cmake/Resources.cmake); none in a program without its own.
std::span<const EmbeddedResource> ProgramResourceTable();

// The resource with this number, in the program's own files or the table,
// or null when none is embedded.
const EmbeddedResource* FindEmbeddedResource(std::uint32_t number);

} // namespace sorv::platform
