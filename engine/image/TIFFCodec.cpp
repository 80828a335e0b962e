#include "engine/image/TIFFCodec.hpp"

#include <tiffio.h>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <bit>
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

// Rows per strip as the library will read them (it may have cut a large
// uncompressed strip into smaller ones), at most the image's height.
uint32 RowsPerStrip(TIFF* tiff, uint32 height)
{
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<uint32>(rows, 1, height);
}

bool ReadStrip(TIFF* tiff, uint32 top, uint16_t sample, uint8* target, std::size_t size)
{
    const tmsize_t wanted = static_cast<tmsize_t>(size);
    return TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, sample), target, wanted) == wanted;
}

// Each pixel read as a word whose fourth byte is the next pixel's first and
// replaced by an opaque alpha, so the last pixel is read by bytes.
void ExpandRGBWords(const uint8* __restrict in, Color* __restrict out, std::size_t pixels)
{
    static_assert(sizeof(Color) == 4 && std::endian::native == std::endian::little);
    for (std::size_t i = 0; i + 1 < pixels; ++i, in += 3)
    {
        uint32 word;
        std::memcpy(&word, in, 4);
        word |= 0xFF000000u;
        std::memcpy(static_cast<void*>(out + i), &word, 4);
    }
    out[pixels - 1] = Color(in[0], in[1], in[2], 255);
}

#if defined(__x86_64__)
// Four pixels a step: sixteen bytes read (twelve used), spread to four
// words by one shuffle. The steps stop where a read would pass the run's
// last pixel; the words finish the run.
__attribute__((target("ssse3"))) void ExpandRGBShuffled(const uint8* __restrict in, Color* __restrict out,
                                                        std::size_t pixels)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 6 <= pixels; i += 4)
    {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_shuffle_epi8(stored, spread), opaque));
    }
    ExpandRGBWords(in + 3 * i, out + i, pixels - i);
}
#endif

void ExpandRGB(const uint8* __restrict in, Color* __restrict out, std::size_t pixels)
{
    if (pixels == 0)
    {
        return;
    }
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles)
    {
        ExpandRGBShuffled(in, out, pixels);
        return;
    }
#endif
    ExpandRGBWords(in, out, pixels);
}

// Pixels of three samples stored in the last three quarters of their own
// memory (pixel i's at byte count + 3 * i) widened in place, front to back,
// in runs whose source lies wholly past what they write, so that a strip
// needs no second buffer.
void ExpandRGBInPlace(Color* pixels, std::size_t count)
{
    const uint8* stored = reinterpret_cast<const uint8*>(pixels) + count;
    std::size_t done = 0;
    while (done < count)
    {
        // Run [done, done + n) writes up to 4 * (done + n) and reads from
        // count + 3 * done on: apart while n <= (count - done) / 4.
        const std::size_t n = std::max<std::size_t>((count - done) / 4, 1);
        if (n == 1)
        {
            const uint8* in = stored + 3 * done;
            const Color colour(in[0], in[1], in[2], 255);
            pixels[done++] = colour;
            continue;
        }
        ExpandRGB(stored + 3 * done, pixels + done, n);
        done += n;
    }
}

// Whole strips as the library stores them, straight into the image: four
// samples as they are, three widened where they were read.
bool ReadContiguous(TIFF* tiff, uint16_t samples, Image& image)
{
    const uint32 height = image.height();
    const uint32 rowsPerStrip = RowsPerStrip(tiff, height);
    for (uint32 top = 0; top < height; top += rowsPerStrip)
    {
        const std::size_t pixels = std::size_t{image.width()} * std::min(rowsPerStrip, height - top);
        uint8* target = reinterpret_cast<uint8*>(image[top]) + (samples == 4 ? 0 : pixels);
        if (!ReadStrip(tiff, top, 0, target, pixels * samples))
        {
            return false;
        }
        if (samples == 3)
        {
            ExpandRGBInPlace(image[top], pixels);
        }
    }
    return true;
}

// Words built from the three planes' bytes, which the compiler turns into
// vector code; byte stores of each channel it does not.
void InterleavePlanes(const uint8* __restrict red, const uint8* __restrict green, const uint8* __restrict blue,
                      Color* __restrict out, std::size_t pixels)
{
    static_assert(std::endian::native == std::endian::little);
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const uint32 word = uint32{red[i]} | uint32{green[i]} << 8 | uint32{blue[i]} << 16 | 0xFF000000u;
        std::memcpy(static_cast<void*>(out + i), &word, 4);
    }
}

bool ReadSeparate(TIFF* tiff, Image& image)
{
    const uint32 width = image.width();
    const uint32 height = image.height();
    const uint32 rowsPerStrip = RowsPerStrip(tiff, height);
    const std::size_t planeBytes = std::size_t{width} * rowsPerStrip;
    Array<uint8> planes(planeBytes * 3);
    for (uint32 top = 0; top < height; top += rowsPerStrip)
    {
        const uint32 rows = std::min(rowsPerStrip, height - top);
        for (uint16_t sample = 0; sample < 3; ++sample)
        {
            if (!ReadStrip(tiff, top, sample, planes.data() + planeBytes * sample, std::size_t{width} * rows))
            {
                return false;
            }
        }
        InterleavePlanes(planes.data(), planes.data() + planeBytes, planes.data() + 2 * planeBytes, image[top],
                         std::size_t{width} * rows);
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
    // Tiles are not read; eight-bit samples make each row exactly its
    // samples' bytes.
    const tmsize_t lineSize = TIFFScanlineSize(tiff.get());
    const std::size_t needed = contiguous ? std::size_t(width) * samples : width;
    if ((!contiguous && !separate) || TIFFIsTiled(tiff.get()) || lineSize <= 0 ||
        static_cast<std::size_t>(lineSize) != needed)
    {
        return {};
    }
    Image image = Image::ForOverwrite(width, height);
    const bool read = contiguous ? ReadContiguous(tiff.get(), samples, image) : ReadSeparate(tiff.get(), image);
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
