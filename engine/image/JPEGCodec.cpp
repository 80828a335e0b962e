/*
 * Converts between Image and JPEG data through the TurboJPEG API. Both directions hold the whole
 * file in memory and use four-byte RGBX pixels that match the layout of Color, so the library
 * works directly on the image's own storage.
 */
#include "engine/image/JPEGCodec.hpp"

#include "engine/image/ByteOrder.hpp"
#include "engine/image/CompressedDataBound.hpp"
#include "engine/image/StreamBytes.hpp"

#include <turbojpeg.h>

#include <algorithm>

namespace sorv {

namespace {

// Owns one TurboJPEG handle, null when its creation failed. The deleted copies keep it from being
// destroyed twice.
class Handle
{
public:
    explicit Handle(tjhandle handle) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle)
        {
            tjDestroy(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    tjhandle get() const { return m_handle; }

private:
    tjhandle m_handle;
};

} // namespace

Image DecodeJPEG(IReader& reader)
{
    Array<uint8> bytes;
    if (!imageImpl::ReadRemaining(reader, bytes))
    {
        return {};
    }
    const Handle decompressor(tjInitDecompress());
    if (!decompressor.get())
    {
        return {};
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // The tests run from left to right: the sides must be known to be positive and in range before
    // the casts, and all tests come before the image is allocated.
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width < 1 || height < 1 || width > int(Image::MaxSide) || height > int(Image::MaxSide) ||
        !imageImpl::JPEGDataCanHold(bytes.data(), bytes.size(), static_cast<uint32>(width),
                                    static_cast<uint32>(height)))
    {
        return {};
    }
    Image image(static_cast<uint32>(width), static_cast<uint32>(height));
    // Warnings count as failures too: a truncated file would otherwise come
    // back as a partly grey picture.
    if (tjDecompress2(decompressor.get(), bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(image.data()),
                      width, width * 4, height, TJPF_RGBX, 0) != 0)
    {
        return {};
    }
    return image;
}

bool EncodeJPEG(const Image& image, IWriter& writer, int32 quality)
{
    if (image.isEmpty())
    {
        return false;
    }
    const Handle compressor(tjInitCompress());
    if (!compressor.get())
    {
        return false;
    }
    const int width = static_cast<int>(image.width());
    const int height = static_cast<int>(image.height());
    // tjBufSize gives the worst case for this size and subsampling, so tjCompress2 must get the
    // same TJSAMP_420: TJFLAG_NOREALLOC forbids it to enlarge the buffer.
    Array<uint8> bytes(tjBufSize(width, height, TJSAMP_420));
    unsigned char* output = bytes.data();
    // Capacity going in, length of the JPEG data coming out; only that part of bytes is written.
    unsigned long size = bytes.size();
    if (tjCompress2(compressor.get(), reinterpret_cast<const unsigned char*>(image.data()), width, width * 4, height,
                    TJPF_RGBX, &output, &size, TJSAMP_420, std::clamp(quality, 0, 100), TJFLAG_NOREALLOC) != 0)
    {
        return false;
    }
    return imageImpl::WriteAll(writer, bytes.data(), size);
}

} // namespace sorv
