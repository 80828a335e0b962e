/*
 * Recognises image formats by file extension or by leading bytes, and names them for log lines.
 * Content detection takes one lookahead of fixed size and tries the signatures in order, using the
 * path only for PPM and TGA near the end; a PNG file named ".tga" is therefore still found as PNG.
 * Both ways of recognising answer Unspecified when nothing matches.
 */
#include "engine/image/ImageFormat.hpp"

#include "engine/core/FileSystem.hpp"

#include <cstring>

namespace sorv {

namespace {

// Covers the furthest comparison below, the WebP one, which ends at byte 8 + 7 = 15. StartsWith
// does not check bounds, so a longer signature needs a larger value here.
constexpr std::size_t SignatureSize = 16;

// The length is passed because some signatures contain zero bytes; the JPEG 2000 one begins with
// them, and strlen would give 0.
bool StartsWith(const uint8* bytes, std::size_t offset, const char* text, std::size_t length)
{
    return std::memcmp(bytes + offset, text, length) == 0;
}

// Only the path is lower-cased, so the suffix must already be in lower case: "A.TGA" matches
// u".tga".
bool PathEndsWith(const String& path, StringView suffix)
{
    return path.lowercased().endsWith(suffix);
}

struct ExtensionFormat
{
    const char16_t* extension;
    ImageFormat format;
};

constexpr ExtensionFormat ExtensionFormats[] = {
    {u"dds", ImageFormat::DDS},   {u"png", ImageFormat::PNG},      {u"jpg", ImageFormat::JPEG},
    {u"jpeg", ImageFormat::JPEG}, {u"jp2", ImageFormat::JPEG2000}, {u"bmp", ImageFormat::BMP},
    {u"webp", ImageFormat::WebP}, {u"gif", ImageFormat::GIF},      {u"tif", ImageFormat::TIFF},
    {u"tiff", ImageFormat::TIFF}, {u"tga", ImageFormat::TGA},      {u"ppm", ImageFormat::PPM},
};

} // namespace

StringView ImageFormatName(ImageFormat format)
{
    switch (format)
    {
    case ImageFormat::DDS:
        return u"DDS";
    case ImageFormat::PNG:
        return u"PNG";
    case ImageFormat::JPEG:
        return u"JPEG";
    case ImageFormat::JPEG2000:
        return u"JPEG 2000";
    case ImageFormat::BMP:
        return u"BMP";
    case ImageFormat::WebP:
        return u"WebP";
    case ImageFormat::GIF:
        return u"GIF";
    case ImageFormat::TIFF:
        return u"TIFF";
    case ImageFormat::TGA:
        return u"TGA";
    case ImageFormat::PPM:
        return u"PPM";
    case ImageFormat::Unspecified:
        break;
    }
    return {};
}

ImageFormat ImageFormatFromExtension(const FilePath& path)
{
    const String extension = FileSystem::Extension(path);
    for (const ExtensionFormat& entry : ExtensionFormats)
    {
        // An exact comparison, so table entries have to be in lower case and without a dot.
        if (extension == entry.extension)
        {
            return entry.format;
        }
    }
    return ImageFormat::Unspecified;
}

ImageFormat ImageFormatFromContent(const IReader& reader, const FilePath& path)
{
    if (!reader.isOpened())
    {
        return ImageFormat::Unspecified;
    }
    uint8 b[SignatureSize];
    // All 16 bytes are required before any of them is read, since the buffer starts uninitialised.
    // A 15-byte stream is rejected even if it begins with "BM".
    if (reader.lookahead(b, SignatureSize) != static_cast<int64>(SignatureSize))
    {
        return ImageFormat::Unspecified;
    }
    if (StartsWith(b, 0, "DDS ", 4))
    {
        return ImageFormat::DDS;
    }
    if (StartsWith(b, 0, "\x89PNG\r\n\x1A\n", 8))
    {
        return ImageFormat::PNG;
    }
    // Any start of image followed by a marker: files that begin with a
    // quantisation table or a comment instead of JFIF or Exif are common.
    if (StartsWith(b, 0, "\xFF\xD8\xFF", 3))
    {
        return ImageFormat::JPEG;
    }
    if (StartsWith(b, 0, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12))
    {
        return ImageFormat::JPEG2000;
    }
    if (StartsWith(b, 0, "BM", 2))
    {
        return ImageFormat::BMP;
    }
    // Bytes 4 to 7 hold the RIFF size, which differs from file to file, and are skipped. The
    // comparison stops after "VP8" because the next character varies between the lossy, lossless
    // and extended kinds.
    if (StartsWith(b, 0, "RIFF", 4) && StartsWith(b, 8, "WEBPVP8", 7))
    {
        return ImageFormat::WebP;
    }
    if (StartsWith(b, 0, "GIF", 3))
    {
        return ImageFormat::GIF;
    }
    // The two byte orders of TIFF: the number 42 ('*') is stored low byte first after "II" and
    // high byte first after "MM".
    if (StartsWith(b, 0, "II*\0", 4) || StartsWith(b, 0, "MM\0*", 4))
    {
        return ImageFormat::TIFF;
    }
    if (PathEndsWith(path, u".ppm") || StartsWith(b, 0, "P3", 2) || StartsWith(b, 0, "P6", 2))
    {
        return ImageFormat::PPM;
    }
    // Tested last because the name is the only evidence; any signature matched above has already
    // decided.
    if (PathEndsWith(path, u".tga"))
    {
        return ImageFormat::TGA;
    }
    return ImageFormat::Unspecified;
}

} // namespace sorv
