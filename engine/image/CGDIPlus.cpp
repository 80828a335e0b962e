/*
 * Passes single GIF and TIFF images on to their codecs and turns the outcome of reading an
 * animation into log lines. The object holds only the pixel budget, which limits loadAnimatedGIF
 * and none of the other calls.
 */
#include "engine/image/CGDIPlus.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/image/ImageFileWriting.hpp"
#include "engine/image/TIFFCodec.hpp"

namespace sorv {

Image CGDIPlus::decode(IReader& reader)
{
    return DecodeGIF(reader);
}

bool CGDIPlus::saveGIF(const FilePath& path, const Image& image)
{
    return EncodeGIF(image, path);
}

bool CGDIPlus::encodeGIF(IWriter& writer, const Image& image)
{
    return EncodeGIF(image, writer);
}

bool CGDIPlus::saveTIFF(const FilePath& path, const Image& image)
{
    // The empty test comes first, so WriteImageFile is not even called for an empty image.
    return !image.isEmpty() &&
           imageImpl::WriteImageFile(path, [&](IWriter& writer) { return EncodeTIFF(image, writer); });
}

bool CGDIPlus::encodeTIFF(IWriter& writer, const Image& image)
{
    return EncodeTIFF(image, writer);
}

Array<Image> CGDIPlus::loadAnimatedGIF(const FilePath& path)
{
    BinaryReader reader(path);
    if (!reader.isOpened())
    {
        // The reader has said why.
        return {};
    }
    GIFFrames read = DecodeGIFFrames(reader, m_animationPixelBudget);
    const auto frameCount = static_cast<uint32>(read.frames.size());
    // Tested before the stop reason: with no frame at all the load counts as failed, whatever
    // ended it. Otherwise the frames read so far are returned with at most one warning.
    if (frameCount == 0)
    {
        Logger::Write(LogLevel::Fail,
                      FormatWith(u"CGDIPlus::loadAnimatedGIF() : \"{}\" を GIF として読み込めませんでした。", path));
    }
    else if (read.stop == GIFStop::Budget)
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(
                u"CGDIPlus::loadAnimatedGIF() : \"{}\" は大きすぎるため、最初の {} フレームだけを読み込みました。",
                path, frameCount));
    }
    else if (read.stop == GIFStop::Damage)
    {
        Logger::Write(LogLevel::Warning, FormatWith(u"CGDIPlus::loadAnimatedGIF() : \"{}\" "
                                                    u"は途中で壊れているため、最初の {} フレームだけを読み込みました。",
                                                    path, frameCount));
    }
    // A member of a local is not moved implicitly on return; without the move all frames would be
    // copied.
    return std::move(read.frames);
}

} // namespace sorv
