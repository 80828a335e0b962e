#include "tools/engine_textures/PNGFile.hpp"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine_textures {

bool WritePNG(const std::filesystem::path& path, const Picture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.side);
    image.height = static_cast<png_uint_32>(picture.side);
    image.format = PNG_FORMAT_GA;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(picture.alpha.size() * 2);
    for (const std::uint8_t alpha : picture.alpha)
    {
        pixels.push_back(255);
        pixels.push_back(alpha);
    }

    const std::filesystem::path temporary = path.string() + ".part";
    const bool written = png_image_write_to_file(&image, temporary.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!written)
    {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace engine_textures
