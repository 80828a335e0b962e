// Bytes of an unknown picture loaded from a file under each extension the
// loaders know, so that detection by content and by extension both run,
// and through the PPM loader that takes a path.
#include "engine/image/Image.hpp"
#include "engine/image/PPMCodec.hpp"
#include "fuzz/QuietLogger.hpp"
#include "fuzz/ScratchFile.hpp"

#include <cstdlib>

namespace {

void Check(const sorv::Image& image)
{
    if (!image.isEmpty() && image.pixelCount() != std::size_t(image.width()) * image.height())
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    for (const char* extension : {"png", "jpg", "bmp", "tga", "dds", "ppm", "webp", "tif", "jp2", "bin"})
    {
        Check(sorv::Image(sorv::fuzz::WriteInput(std::string("input.") + extension, data, size)));
    }
    Check(sorv::DecodePPM(sorv::fuzz::WriteInput("input.pgm", data, size)));
    return 0;
}
