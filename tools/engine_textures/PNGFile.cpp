/*
 * Writes pixel buffers as PNG files through libpng's simplified API; both public functions prepare
 * or check a buffer and leave the file itself to WriteImage.
 */
#include "tools/engine_textures/PNGFile.hpp"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine_textures {

namespace {

bool WriteImage(const std::filesystem::path& path, int width, int height, png_uint_32 format,
                const std::vector<std::uint8_t>& pixels)
{
    png_image image;
    // The API expects a zeroed structure with the version set before the call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    const std::filesystem::path temporary = path.string() + ".part";
    // The first 0 asks for no conversion to 8 bits, the second for tightly packed rows.
    const bool written = png_image_write_to_file(&image, temporary.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!written)
    {
        return false;
    }
    std::error_code error;
    // Reached only after a complete write, so a failed one leaves an earlier file at the target as
    // it was.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

bool WritePNG(const std::filesystem::path& path, const Picture& picture)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(picture.alpha.size() * 2);
    for (const std::uint8_t alpha : picture.alpha)
    {
        pixels.push_back(255);
        pixels.push_back(alpha);
    }
    return WriteImage(path, picture.side, picture.side, PNG_FORMAT_GA, pixels);
}

bool WriteRGBAPNG(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // libpng gets a bare pointer without a length, so a buffer that is too short would be read
    // past its end.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    {
        return false;
    }
    return WriteImage(path, width, height, PNG_FORMAT_RGBA, rgba);
}

} // namespace engine_textures
