/*
 * Turns an image into a log entry: a size-limited thumbnail as Base64 text and, on request, a
 * character rendering made from the full image. RenderLogImage drives both; AsciiArt scales the
 * image to the grid from AsciiArtSize and maps each pixel left to a character.
 */
#include "engine/image/LogImage.hpp"

#include "engine/core/Base64.hpp"

#include <algorithm>

namespace sorv {

namespace {

constexpr double CharacterAspect = 2.17;
constexpr char16_t Ramp[] = u"#$%&03V|/:\".^ ";

} // namespace

Point AsciiArtSize(uint32 width, uint32 height)
{
    if (width == 0 || height == 0)
    {
        return {0, 0};
    }
    // Limits for the columns, the rows and the original size; the smallest wins. 1600 x 400 gives
    // min(0.1, 0.217, 1) = 0.1, thus 160 columns and 40 / 2.17 = 18 rows.
    const double scale = std::min({160.0 / width, 40.0 / height * CharacterAspect, 1.0});
    // A very wide or very high image would truncate a side to 0.
    const auto side = [](double value) { return std::max(static_cast<int32>(value), 1); };
    return {side(width * scale), side(height * scale / CharacterAspect)};
}

String AsciiArt(const Image& image)
{
    if (image.isEmpty())
    {
        return {};
    }
    const Image small = image.scaled(AsciiArtSize(image.width(), image.height()), Interpolation::Auto);
    String art(1, u'\n');
    art.reserve(std::size_t(small.width() + 1) * small.height() + 1);
    for (uint32 y = 0; y < small.height(); ++y)
    {
        const Color* row = small[y];
        for (uint32 x = 0; x < small.width(); ++x)
        {
            // The weights add up to 1001, so white gives 255255 / 19000 = 13, the last of the 14
            // characters. Changes to weights, divisor or ramp must keep the index within 0..13.
            art.push_back(Ramp[(row[x].r * 299 + row[x].g * 587 + row[x].b * 115) / 19000]);
        }
        art.push_back(u'\n');
    }
    return art;
}

LogImageEntry RenderLogImage(const Image& image, int32 maxImageSize, int32 imageQuality, bool asciiArt)
{
    LogImageEntry entry;
    if (image.isEmpty())
    {
        return entry;
    }
    entry.hasImage = true;
    if (asciiArt)
    {
        entry.asciiArt = AsciiArt(image);
    }
    // Keeps the casts below from turning a negative limit into a huge one.
    const int32 limit = std::max(maxImageSize, 1);
    const bool larger = image.width() > uint32(limit) || image.height() > uint32(limit);
    const Image thumbnail = larger ? image.fitted(limit, limit, false, Interpolation::Auto) : image;
    const bool png = imageQuality == 100;
    const ByteArray bytes = png ? thumbnail.encodePNG() : thumbnail.encodeJPEG(imageQuality);
    if (bytes.size() == 0)
    {
        return entry;
    }
    entry.type = png ? u"png" : u"jpeg";
    entry.base64 = Base64::Encode(bytes);
    entry.width = static_cast<int32>(thumbnail.width());
    entry.height = static_cast<int32>(thumbnail.height());
    return entry;
}

} // namespace sorv
