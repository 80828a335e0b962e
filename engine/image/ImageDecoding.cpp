/*
 * Sends a reader to the decoder of its format, after detecting the format from the content when
 * the caller gives none. A reader that is not open, and a format that stays unknown, both end in
 * the same empty image, so the result alone does not tell the caller which it was.
 */
#include "engine/image/ImageCodecs.hpp"

#include "engine/image/BMPCodec.hpp"
#include "engine/image/GIFCodec.hpp"
#include "engine/image/JPEG2000Codec.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "engine/image/WebPCodec.hpp"
#include "engine/image/ddsIO.hpp"

namespace sorv {

Image DecodeImage(IReader& reader, ImageFormat format)
{
    if (!reader.isOpened())
    {
        return {};
    }
    if (format == ImageFormat::Unspecified)
    {
        // Detection only looks ahead, so the decoder chosen below still starts at the first byte
        // of the signature.
        format = ImageFormatFromContent(reader, String());
    }
    switch (format)
    {
    case ImageFormat::DDS:
        return ddsIO::Decode(reader);
    case ImageFormat::PNG:
        return DecodePNG(reader);
    case ImageFormat::JPEG:
        return DecodeJPEG(reader);
    case ImageFormat::JPEG2000:
        return DecodeJPEG2000(reader);
    case ImageFormat::BMP:
        return DecodeBMP(reader);
    case ImageFormat::WebP:
        return DecodeWebP(reader);
    case ImageFormat::TIFF:
        return DecodeTIFF(reader);
    case ImageFormat::TGA:
        return DecodeTGA(reader);
    case ImageFormat::PPM:
        return DecodePPM(reader);
    case ImageFormat::GIF:
        return DecodeGIF(reader);
    // Reached when detection found nothing. There is no default label, so a compiler can warn when
    // a new format is added without a case here.
    case ImageFormat::Unspecified:
        break;
    }
    return {};
}

} // namespace sorv
