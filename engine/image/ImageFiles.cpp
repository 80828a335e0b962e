// Loading and saving image files, and encoding into memory.
#include "engine/core/BinaryReader.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/GIFCodec.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/ImageCodecs.hpp"
#include "engine/image/ImageFileWriting.hpp"
#include "engine/image/JPEG2000Codec.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "engine/image/WebPCodec.hpp"
#include "engine/image/ddsIO.hpp"

#include <functional>

namespace sorv {

namespace {

// Message-table line: "{}: "{}" 空のイメージは保存できません。"
constexpr uint32 MessageEmptyImageNotSaved = 85;

// These match the defaults of encodePNG() and, for the quality of 90 below, encodeJPEG(), so saved
// files and bytes encoded in memory use the same settings unless the caller passes others.
constexpr int32 AllPNGFilters = 248;
constexpr int32 SavedJPEGQuality = 90;
constexpr double SavedJPEG2000Rate = 10.0;
constexpr double SavedWebPQuality = 95.0;

using imageImpl::WriteImageFile;

// The emptiness test comes first, so the encoder is not called for an empty image. Bytes written
// before an encoder fails are dropped together with the local writer.
ByteArray EncodeToMemory(const Image& image, const std::function<bool(const Image&, IWriter&)>& encode)
{
    MemoryWriter memory;
    if (image.isEmpty() || !encode(image, memory))
    {
        return ByteArray();
    }
    return memory.takeBytes();
}

} // namespace

// Each lambda binds the image and the codec's own settings, leaving the writer as the one argument
// that WriteImageFile supplies. Emptiness is not tested here; Image::save() does that before
// calling.
bool EncodeImage(const Image& image, ImageFormat format, const FilePath& path)
{
    switch (format)
    {
    case ImageFormat::DDS:
        // DDS written by this route is RGBA8; saveDDS() is the route for choosing another DDS
        // format.
        return WriteImageFile(path, [&](IWriter& w) { return ddsIO::Encode(image, w, DDSFormat::RGBA8); });
    case ImageFormat::PNG:
        return WriteImageFile(path, [&](IWriter& w) { return EncodePNG(image, w, AllPNGFilters); });
    case ImageFormat::JPEG:
        return WriteImageFile(path, [&](IWriter& w) { return EncodeJPEG(image, w, SavedJPEGQuality); });
    case ImageFormat::JPEG2000:
        return WriteImageFile(path, [&](IWriter& w) { return EncodeJPEG2000(image, w, SavedJPEG2000Rate); });
    case ImageFormat::BMP:
        return WriteImageFile(path, [&](IWriter& w) { return EncodeBMP(image, w); });
    case ImageFormat::WebP:
        return WriteImageFile(path,
                              [&](IWriter& w) { return EncodeWebP(image, w, SavedWebPQuality, WebPMethod::Default); });
    case ImageFormat::TGA:
        return WriteImageFile(path, [&](IWriter& w) { return EncodeTGA(image, w); });
    case ImageFormat::PPM:
        return WriteImageFile(path, [&](IWriter& w) { return EncodePPM(image, w); });
    case ImageFormat::GIF:
        // This encoder takes the path itself, so the case does not go through WriteImageFile here.
        return EncodeGIF(image, path);
    case ImageFormat::TIFF:
        return WriteImageFile(path, [&](IWriter& w) { return EncodeTIFF(image, w); });
    // Returns false without opening the path, for instance when save() was given an extension that
    // is not in the format table.
    case ImageFormat::Unspecified:
        break;
    }
    return false;
}

namespace imageImpl {

// Opens, recognises and decodes in that order. Each of the three steps has its own log line on
// failure, and each failure gives the caller an empty image.
Image Load(const FilePath& path)
{
    BinaryReader reader(path);
    if (!reader.isOpened())
    {
        Logger::Write(LogLevel::Fail, u"imageImpl::Load() : ファイル\"" + path + u"\" を開けませんでした。");
        return {};
    }
    // The path is passed along so that files known only by their suffix, such as TGA, are found.
    // The result is then handed to DecodeImage explicitly, which would otherwise detect again
    // without the path.
    const ImageFormat format = ImageFormatFromContent(reader, path);
    if (format == ImageFormat::Unspecified)
    {
        Logger::Write(LogLevel::Fail,
                      u"imageImpl::Load() : ファイル\"" + path + u"\" は対応している画像形式ではありません。");
        return {};
    }
    Image image = DecodeImage(reader, format);
    // An empty image is the decoder's only sign of failure, so it is tested here for the log and
    // returned as it is.
    if (image.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"imageImpl::Load() : ファイル\"" + path + u"\" を " +
                                          String(ImageFormatName(format)) + u" 画像として読み込めませんでした。");
    }
    return image;
}

} // namespace imageImpl

Image::Image(const FilePath& path) : Image(imageImpl::Load(path))
{
}

bool Image::save(const FilePath& path, ImageFormat format) const
{
    if (isEmpty())
    {
        Logger::WriteMessage(LogLevel::Fail, MessageEmptyImageNotSaved, String(u"Image::save"), path);
        return false;
    }
    // An explicit format wins over the extension: saving to "a.jpg" with ImageFormat::PNG writes
    // PNG data under that name.
    if (format == ImageFormat::Unspecified)
    {
        format = ImageFormatFromExtension(path);
    }
    return EncodeImage(*this, format, path);
}

bool Image::saveDDS(const FilePath& path, DDSFormat format) const
{
    if (isEmpty())
    {
        Logger::WriteMessage(LogLevel::Fail, MessageEmptyImageNotSaved, String(u"Image::saveDDS"), path);
        return false;
    }
    // The extension plays no part here: DDS data is written whatever the path ends in.
    return WriteImageFile(path, [&](IWriter& w) { return ddsIO::Encode(*this, w, format); });
}

ByteArray Image::encodePNG(int32 filters) const
{
    // The filters go to the encoder unchanged. The lambda may capture them by reference because it
    // is called before EncodeToMemory returns.
    return EncodeToMemory(*this, [&](const Image& image, IWriter& w) { return EncodePNG(image, w, filters); });
}

ByteArray Image::encodeJPEG(int32 quality) const
{
    return EncodeToMemory(*this, [&](const Image& image, IWriter& w) { return EncodeJPEG(image, w, quality); });
}

} // namespace sorv
