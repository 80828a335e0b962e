#include "engine/image/TIFFCodec.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sorv {

namespace {

// The reader as the library's client; size is taken once, when opened.
struct Client
{
    IReader* reader;
    int64 size;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* client = static_cast<Client*>(handle);
    if (!client->reader || size <= 0)
    {
        return 0;
    }
    const int64 available = client->size - client->reader->getPos();
    const int64 n = std::min<int64>(size, available);
    return n > 0 ? static_cast<tmsize_t>(client->reader->read(buffer, n)) : 0;
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* client = static_cast<Client*>(handle);
    if (!client->reader)
    {
        return static_cast<toff_t>(-1);
    }
    int64 base = 0;
    if (whence == SEEK_CUR)
    {
        base = client->reader->getPos();
    }
    else if (whence == SEEK_END)
    {
        base = client->size;
    }
    const int64 target = base + static_cast<int64>(offset);
    if (!client->reader->setPos(target))
    {
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(target);
}

int CloseProc(thandle_t handle)
{
    auto* client = static_cast<Client*>(handle);
    if (!client->reader)
    {
        return -1;
    }
    client->reader = nullptr;
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<Client*>(handle)->size);
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t)
{
}

// Handled, so the library prints nothing.
int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TIFFCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

bool ReadContiguous(TIFF* tiff, uint16_t samples, Image& image, Array<uint8>& line)
{
    for (uint32 y = 0; y < image.height(); ++y)
    {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
        {
            return false;
        }
        const uint8* in = line.data();
        Color* out = image[y];
        for (uint32 x = 0; x < image.width(); ++x, in += samples)
        {
            out[x] = Color(in[0], in[1], in[2], samples == 4 ? in[3] : 255);
        }
    }
    return true;
}

bool ReadSeparate(TIFF* tiff, Image& image, std::size_t lineSize)
{
    Array<uint8> planes(lineSize * 3);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        for (uint16_t sample = 0; sample < 3; ++sample)
        {
            if (TIFFReadScanline(tiff, planes.data() + lineSize * sample, y, sample) < 0)
            {
                return false;
            }
        }
        Color* out = image[y];
        for (uint32 x = 0; x < image.width(); ++x)
        {
            out[x] = Color(planes[x], planes[lineSize + x], planes[2 * lineSize + x], 255);
        }
    }
    return true;
}

} // namespace

Image DecodeTIFF(IReader& reader)
{
    Client client{&reader, reader.size()};
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
    {
        return {};
    }
    // No single buffer beyond what the largest accepted image needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(Image::MaxSide) * Image::MaxSide * 4);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silence, nullptr);
    const std::unique_ptr<TIFF, TIFFCloser> tiff(TIFFClientOpenExt(
        "", "r", &client, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc, options.get()));
    if (!tiff)
    {
        return {};
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t planar = 0;
    uint16_t samples = 0;
    uint16_t bitsPerSample = 0;
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // Absent tags take the format's defaults (contiguous, one sample of one bit).
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (width < 1 || height < 1 || width > Image::MaxSide || height > Image::MaxSide || bitsPerSample != 8 ||
        photometric != PHOTOMETRIC_RGB)
    {
        return {};
    }
    const bool contiguous = planar == PLANARCONFIG_CONTIG && (samples == 3 || samples == 4);
    const bool separate = planar == PLANARCONFIG_SEPARATE && samples == 3;
    const tmsize_t lineSize = TIFFScanlineSize(tiff.get());
    const std::size_t needed = contiguous ? std::size_t(width) * samples : width;
    if ((!contiguous && !separate) || lineSize <= 0 || static_cast<std::size_t>(lineSize) < needed)
    {
        return {};
    }
    Image image(width, height);
    Array<uint8> line(static_cast<std::size_t>(lineSize));
    const bool read = contiguous ? ReadContiguous(tiff.get(), samples, image, line)
                                 : ReadSeparate(tiff.get(), image, static_cast<std::size_t>(lineSize));
    if (!read)
    {
        return {};
    }
    return image;
}

namespace {

// The file as the library writes it: in memory, where it may seek back to
// rewrite its directory, and handed to the writer whole at the end.
struct MemoryFile
{
    Array<uint8> bytes;
    std::size_t position = 0;
};

tmsize_t ReadMemoryFile(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t available = file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<tmsize_t>(size, 0)), available);
    std::copy_n(file->bytes.data() + file->position, n, static_cast<uint8*>(buffer));
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteMemoryFile(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0)
    {
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(size);
    if (file->bytes.size() < file->position + n)
    {
        file->bytes.resize(file->position + n);
    }
    std::copy_n(static_cast<const uint8*>(buffer), n, file->bytes.data() + file->position);
    file->position += n;
    return size;
}

toff_t SeekMemoryFile(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    uint64 base = 0;
    if (whence == SEEK_CUR)
    {
        base = file->position;
    }
    else if (whence == SEEK_END)
    {
        base = file->bytes.size();
    }
    const uint64 target = base + offset;
    // Beyond what a 32-bit classic file can address: refused.
    if (target > 0xFFFFFFFFull)
    {
        return static_cast<toff_t>(-1);
    }
    file->position = static_cast<std::size_t>(target);
    return target;
}

int CloseMemoryFile(thandle_t)
{
    return 0;
}

toff_t SizeOfMemoryFile(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

bool WriteTIFFRows(TIFF* tiff, const Image& image)
{
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    const bool tagged =
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width()) &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height()) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (!tagged)
    {
        return false;
    }
    Array<uint8> row(std::size_t{image.width()} * 4);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        std::memcpy(row.data(), image[y], row.size());
        if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0)
        {
            return false;
        }
    }
    return true;
}

} // namespace

bool EncodeTIFF(const Image& image, IWriter& writer)
{
    if (image.isEmpty())
    {
        return false;
    }
    MemoryFile file;
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
    {
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silence, nullptr);
    std::unique_ptr<TIFF, TIFFCloser> tiff(TIFFClientOpenExt("", "w", &file, ReadMemoryFile, WriteMemoryFile,
                                                             SeekMemoryFile, CloseMemoryFile, SizeOfMemoryFile, MapProc,
                                                             UnmapProc, options.get()));
    if (!tiff || !WriteTIFFRows(tiff.get(), image) || !TIFFWriteDirectory(tiff.get()))
    {
        return false;
    }
    tiff.reset();
    return writer.write(file.bytes.data(), file.bytes.size()) == file.bytes.size();
}

} // namespace sorv
