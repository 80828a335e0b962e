// Decoding through Image beside the libraries called directly on the same
// bytes: libpng and TurboJPEG for PNG and JPEG, OpenCV's imdecode for BMP,
// PPM and (as the nearest it reads, since it has no TGA reader) the BMP of
// the same picture for TGA; libtiff reading whole strips for TIFF, over
// files libtiff writes in the layouts found in the wild.
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"
#include "engine/image/TIFFCodec.hpp"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using sorv::Image;
using Bytes = std::vector<sorv::uint8>;

// A decoded picture takes 2048 * 2048 * 4 bytes, 16 MiB. The benchmarks report that size as the
// bytes processed, whatever the file's size or sample count, so their rates can be compared
// directly.
constexpr sorv::uint32 Side = 2048;

// Smooth shapes with some grain, so the files compress like photographs.
const Image& Picture()
{
    static const Image picture = []
    {
        Image image(Side, Side);
        sorv::uint32 state = 7;
        for (sorv::uint32 y = 0; y < Side; ++y)
        {
            for (sorv::uint32 x = 0; x < Side; ++x)
            {
                state = state * 1103515245u + 12345u;
                // The top four bits give 0 to 15, so the grain runs from -8 to 7. One value serves
                // all three channels of a pixel, and the clamp catches the ends: 3 with a grain of
                // -8 becomes 0.
                const int grain = int(state >> 28) - 8;
                const auto channel = [&](int value) { return sorv::uint8(std::clamp(value + grain, 0, 255)); };
                // Red rises from left to right, blue from top to bottom, and green is a XOR
                // pattern; at x = 1024 red is 127 before the grain. Alpha is 255 throughout, so a
                // file without alpha can still decode to exactly this picture.
                image[y][x] = sorv::Color(channel(int(x * 255 / Side)), channel(int((x ^ y) & 0xFF)),
                                          channel(int(y * 255 / Side)), 255);
            }
        }
        return image;
    }();
    return picture;
}

// Runs an encoder once into memory and returns the file. A failed encode stops the program, as
// every benchmark on that file would otherwise measure nothing of use.
Bytes Encoded(const std::function<bool(sorv::IWriter&)>& encode)
{
    sorv::MemoryWriter writer;
    if (!encode(writer))
    {
        std::abort();
    }
    const sorv::ByteArray bytes = writer.takeBytes();
    return Bytes(bytes.data(), bytes.data() + bytes.size());
}

// Encoded on first use and then kept, like the other files below, so the passes decode the same
// bytes and the encoder runs once.
const Bytes& PNGBytes()
{
    static const Bytes bytes = Encoded([](sorv::IWriter& w) { return sorv::EncodePNG(Picture(), w, 248); });
    return bytes;
}

const Bytes& JPEGBytes()
{
    static const Bytes bytes = Encoded([](sorv::IWriter& w) { return sorv::EncodeJPEG(Picture(), w, 90); });
    return bytes;
}

const Bytes& BMPBytes()
{
    static const Bytes bytes = Encoded([](sorv::IWriter& w) { return sorv::EncodeBMP(Picture(), w); });
    return bytes;
}

// The same rows stored top-down (negative height), which fill the image in
// memory order.
const Bytes& TopDownBMPBytes()
{
    static const Bytes bytes = []
    {
        Bytes b = BMPBytes();
        // A BMP row is padded to a multiple of four bytes. Here 2048 * 3 = 6144 already is one, so
        // rows follow each other without gaps; a Side such as 2047 would need padding in this
        // figure.
        const std::size_t stride = Side * 3;
        // The first 54 bytes are the file header of 14 and the info header of 40. The height is
        // the third field of the latter, at 14 + 8 = 22.
        Bytes out(b.begin(), b.begin() + 54);
        const sorv::int32 h = -sorv::int32(Side);
        std::memcpy(out.data() + 22, &h, 4);
        // The test comes before the decrement, so the body sees 2047 down to 0. The source stores
        // the bottom row first, so copying its rows from last to first puts the top row first.
        for (sorv::uint32 y = Side; y-- > 0;)
        {
            out.insert(out.end(), b.begin() + 54 + y * stride, b.begin() + 54 + (y + 1) * stride);
        }
        return out;
    }();
    return bytes;
}

const Bytes& TGABytes()
{
    static const Bytes bytes = Encoded([](sorv::IWriter& w) { return sorv::EncodeTGA(Picture(), w); });
    return bytes;
}

const Bytes& PlainPPMBytes()
{
    static const Bytes bytes = Encoded([](sorv::IWriter& w) { return sorv::EncodePPM(Picture(), w); });
    return bytes;
}

// Written by hand as P6: a header of 17 bytes, then three bytes a pixel with alpha left out,
// 12582929 bytes in all.
const Bytes& BinaryPPMBytes()
{
    static const Bytes bytes = []
    {
        const std::string header = "P6\n" + std::to_string(Side) + " " + std::to_string(Side) + "\n255\n";
        Bytes out(header.begin(), header.end());
        for (const sorv::Color& pixel : Picture())
        {
            out.insert(out.end(), {pixel.r, pixel.g, pixel.b});
        }
        return out;
    }();
    return bytes;
}

// A TIFF file in memory, for libtiff to write and to read.
struct TIFFMemory
{
    Bytes bytes;
    // Plays the part of a file pointer, shared by the read, write and seek callbacks. It has to be
    // 0 when the file is opened for reading, which is why the benchmarks reset it before each
    // pass.
    std::size_t position = 0;
};

tmsize_t TIFFMemoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TIFFMemory*>(handle);
    // A read past the end is cut short: with 10 bytes, position 8 and a size of 4, it returns 2.
    // The inner minimum keeps the unsigned subtraction from wrapping when a seek has gone beyond
    // the end; the result is then 0.
    const std::size_t n =
        std::min<std::size_t>(std::size_t(size), file->bytes.size() - std::min(file->position, file->bytes.size()));
    std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    return tmsize_t(n);
}

tmsize_t TIFFMemoryWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TIFFMemory*>(handle);
    // The buffer grows only when a write passes its end. libtiff also goes back to fill in offsets
    // it wrote earlier, and such a write must leave the size alone. A gap left by a seek is filled
    // with zeros by resize.
    if (file->bytes.size() < file->position + std::size_t(size))
    {
        file->bytes.resize(file->position + std::size_t(size));
    }
    std::memcpy(file->bytes.data() + file->position, buffer, std::size_t(size));
    file->position += std::size_t(size);
    return size;
}

toff_t TIFFMemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TIFFMemory*>(handle);
    // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps back to
    // the right place: -4 from the end gives size - 4. SEEK_SET falls to the base 0.
    const toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
    file->position = std::size_t(base + offset);
    return file->position;
}

// There is nothing to release: the memory belongs to the caller, and WriteTIFF still takes the
// bytes after TIFFClose.
int TIFFMemoryClose(thandle_t)
{
    return 0;
}

toff_t TIFFMemorySize(thandle_t handle)
{
    return static_cast<TIFFMemory*>(handle)->bytes.size();
}

// Returning 0 tells libtiff that the file cannot be mapped, so it goes through TIFFMemoryRead and
// the unmap callback has nothing to do.
int TIFFMemoryMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void TIFFMemoryUnmap(thandle_t, void*, toff_t)
{
}

// libtiff keeps the address of file as its handle, so the object must stay in place until
// TIFFClose.
TIFF* OpenTIFFMemory(TIFFMemory& file, const char* mode)
{
    return TIFFClientOpen("bench", mode, &file, TIFFMemoryRead, TIFFMemoryWrite, TIFFMemorySeek, TIFFMemoryClose,
                          TIFFMemorySize, TIFFMemoryMap, TIFFMemoryUnmap);
}

// One way of storing the picture. The address of a layout serves as its key in TIFFBytes, so
// layouts are passed by reference and never as copies.
struct TIFFLayout
{
    uint16_t samples;
    uint16_t planar;
    uint16_t compression;
    // 0 means that the tag is not written.
    uint16_t predictor;
    // True puts all rows into a single strip; false leaves the strip height to libtiff's default.
    bool oneStrip;
};

// libtiff writes the file, not the engine, so the decoder is tested on files from another encoder.
// The tags must be set before the first scanline, and some of them depend on earlier ones.
Bytes WriteTIFF(const TIFFLayout& layout)
{
    TIFFMemory file;
    TIFF* tiff = OpenTIFFMemory(file, "w");
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Side);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Side);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    if (layout.samples == 4)
    {
        // A fourth sample needs a declared meaning; unassociated alpha says that the colours are
        // not multiplied by it.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    if (layout.predictor != 0)
    {
        // The predictor tag belongs to the codec, and libtiff knows it only once the compression
        // has been set, so this must stay below that call.
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, layout.predictor);
    }
    // The default is worked out from the size of a row, so width, samples, bits and planar
    // configuration have to be set by now.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.oneStrip ? Side : TIFFDefaultStripSize(tiff, 0));
    // Interleaved RGB is one pass with rows of 2048 * 3 = 6144 bytes; separate planes are three
    // passes with rows of 2048 bytes.
    const uint16_t planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    const uint16_t perRow = planes == 1 ? layout.samples : 1;
    std::vector<sorv::uint8> row(std::size_t(Side) * perRow);
    for (uint16_t plane = 0; plane < planes; ++plane)
    {
        for (sorv::uint32 y = 0; y < Side; ++y)
        {
            const sorv::Color* in = Picture()[y];
            for (sorv::uint32 x = 0; x < Side; ++x)
            {
                const sorv::uint8 channels[4] = {in[x].r, in[x].g, in[x].b, in[x].a};
                for (uint16_t c = 0; c < perRow; ++c)
                {
                    // Interleaved rows take the channels in turn. With separate planes c is always
                    // 0 and the plane selects the channel, so plane 2 collects the blue values.
                    row[std::size_t(x) * perRow + c] = channels[planes == 1 ? c : plane];
                }
            }
            if (TIFFWriteScanline(tiff, row.data(), y, plane) < 0)
            {
                std::abort();
            }
        }
    }
    // Closing writes out the last strip and the directory, so the bytes are complete only after
    // it.
    TIFFClose(tiff);
    // A member of a local object is not moved by a plain return, so the move is spelled out to
    // avoid copying the whole file.
    return std::move(file.bytes);
}

const TIFFLayout RGBStrips{3, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 0, false};
const TIFFLayout RGBALZW{4, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 0, false};
const TIFFLayout RGBLZWPredictor{3, PLANARCONFIG_CONTIG, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false};
const TIFFLayout RGBDeflateOneStrip{3, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE, 0, true};
const TIFFLayout RGBADeflateOneStrip{4, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE, 0, true};
const TIFFLayout RGBPlanesLZW{3, PLANARCONFIG_SEPARATE, COMPRESSION_LZW, 0, false};

// Writes the file for a layout on first use and finds it again by the layout's address; an equal
// layout at another address would get a file of its own. The returned reference holds only until a
// call with a new layout, which may make the vector move its elements, so use or copy it before
// then.
const Bytes& TIFFBytes(const TIFFLayout& layout)
{
    static std::vector<std::pair<const TIFFLayout*, Bytes>> written;
    for (const auto& [key, bytes] : written)
    {
        if (key == &layout)
        {
            return bytes;
        }
    }
    written.emplace_back(&layout, WriteTIFF(layout));
    return written.back().second;
}

// The same strips, each widened into pixels of four bytes as Image holds
// them: the equal result for files of three samples.
void LibtiffStripsToRGBA(benchmark::State& state, const TIFFLayout& layout)
{
    // Null handlers silence libtiff's messages for the whole process.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    // A copy of the file, made once before the loop, so that the callbacks have a position of
    // their own to move.
    TIFFMemory file{TIFFBytes(layout), 0};
    for (auto _ : state)
    {
        file.position = 0;
        TIFF* tiff = OpenTIFFMemory(file, "r");
        // The size of a full strip once decoded. The last strip can be shorter, so the loop below
        // goes by the count that the read returns.
        std::vector<sorv::uint8> strip(std::size_t(TIFFStripSize(tiff)));
        std::vector<sorv::Color> pixels(std::size_t(Side) * Side);
        std::size_t at = 0;
        for (tstrip_t index = 0, strips = TIFFNumberOfStrips(tiff); index < strips; ++index)
        {
            const tmsize_t read = TIFFReadEncodedStrip(tiff, index, strip.data(), tmsize_t(strip.size()));
            if (read < 0)
            {
                state.SkipWithError("decode failed");
                // This leaves only the loop over the strips, so TIFFClose still runs.
                break;
            }
            // Takes whole pixels only, as three neighbouring bytes. That holds for interleaved
            // files of three samples, so this benchmark is registered for those layouts alone.
            for (tmsize_t i = 0; i + 2 < read; i += 3)
            {
                pixels[at++] = sorv::Color(strip[std::size_t(i)], strip[std::size_t(i) + 1], strip[std::size_t(i) + 2]);
            }
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

void DecodeTIFFThroughImage(benchmark::State& state, const TIFFLayout& layout)
{
    const Bytes& bytes = TIFFBytes(layout);
    // One reader for every pass, as the reference reads one buffer.
    sorv::ByteArray reader(bytes.data(), static_cast<sorv::int64>(bytes.size()));
    // The result is checked against the picture once before the timing. An exact match can be
    // asked for because the compressions used are lossless and alpha is 255 throughout. The pixel
    // counts are compared first, so std::equal does not run past a smaller image.
    const Image first = sorv::DecodeTIFF(reader);
    if (first.pixelCount() != Picture().pixelCount() ||
        !std::equal(first.data(), first.data() + first.pixelCount(), Picture().data()))
    {
        state.SkipWithError("pixels differ from the picture written");
        return;
    }
    for (auto _ : state)
    {
        // Each pass has to start at the first byte again; the check above has already used the
        // same reader.
        reader.setPos(0);
        const Image image = sorv::DecodeTIFF(reader);
        if (image.width() != Side)
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// Every strip of the file decoded into one buffer of the image's bytes, as
// the library stores them.
void LibtiffStrips(benchmark::State& state, const TIFFLayout& layout)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFFMemory file{TIFFBytes(layout), 0};
    for (auto _ : state)
    {
        file.position = 0;
        TIFF* tiff = OpenTIFFMemory(file, "r");
        const tstrip_t strips = TIFFNumberOfStrips(tiff);
        std::vector<sorv::uint8> pixels(std::size_t(Side) * Side * layout.samples);
        std::size_t at = 0;
        for (tstrip_t strip = 0; strip < strips; ++strip)
        {
            // Each strip is placed right behind the one before, with the space that remains as the
            // limit. For separate planes the buffer ends up with all red values, then all green,
            // then all blue, and is not turned into pixels.
            const tmsize_t read = TIFFReadEncodedStrip(tiff, strip, pixels.data() + at, tmsize_t(pixels.size() - at));
            if (read < 0)
            {
                state.SkipWithError("decode failed");
                break;
            }
            at += std::size_t(read);
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// Serves every format but TIFF, from one source prepared before the loop. Each pass makes its own
// reader from it and sets it to the first byte, so no pass depends on where the last one stopped.
void DecodeThroughImage(benchmark::State& state, const Bytes& bytes)
{
    const sorv::ByteArray source(bytes.data(), static_cast<sorv::int64>(bytes.size()));
    for (auto _ : state)
    {
        sorv::ByteArray reader = source;
        reader.setPos(0);
        // TGA has no signature, so it is named; every other format is detected.
        const Image image(reader, &bytes == &TGABytes() ? sorv::ImageFormat::TGA : sorv::ImageFormat::Unspecified);
        if (image.width() != Side)
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// The read cursor behind libpng's callback; it points to the bytes without owning them.
struct MemoryInput
{
    const Bytes* bytes;
    std::size_t position;
};

// libpng expects exactly the size it asks for or an error. png_error does not return, so the copy
// runs only when enough bytes are left, and the position never passes the end.
void ReadMemory(png_structp png, png_bytep out, png_size_t size)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (input->bytes->size() - input->position < size)
    {
        png_error(png, "short");
    }
    std::memcpy(out, input->bytes->data() + input->position, size);
    input->position += size;
}

// No transformation is requested, so the rows arrive as the file stores them. The structures are
// made and destroyed in every pass because a read struct serves one image only.
void LibpngDirect(benchmark::State& state)
{
    const Bytes& bytes = PNGBytes();
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        MemoryInput input{&bytes, 0};
        png_set_read_fn(png, &input, ReadMemory);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        std::vector<sorv::uint8> pixels(std::size_t(width) * height * 4);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
        {
            // png_read_image wants one pointer for each row. They all point into a single block,
            // so the result lies in memory without gaps.
            rows[y] = pixels.data() + std::size_t(y) * width * 4;
        }
        png_read_image(png, rows.data());
        // Reads on to the end of the file, so the chunks after the pixel data count in the time as
        // well.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

void TurboJPEGDirect(benchmark::State& state)
{
    const Bytes& bytes = JPEGBytes();
    // The handle is created once and reused, so its setup is not part of the time.
    tjhandle handle = tjInitDecompress();
    for (auto _ : state)
    {
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
        std::vector<sorv::uint8> pixels(std::size_t(width) * height * 4);
        // RGBX gives four bytes a pixel with the last one as filler, and the pitch of width * 4
        // leaves no gap between rows, so the output is as large as the engine's. Zero means
        // success.
        if (tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBX, 0) !=
            0)
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

void OpenCVDecode(benchmark::State& state, const Bytes& bytes)
{
    // Wraps the bytes as a matrix of one row without copying them. The constructor takes a pointer
    // to non-const data, hence the cast; imdecode only reads from it.
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<sorv::uint8*>(bytes.data()));
    for (auto _ : state)
    {
        const cv::Mat image = cv::imdecode(encoded, cv::IMREAD_UNCHANGED);
        // A failed decode returns an empty matrix with 0 columns, so this test also catches that
        // case.
        if (image.cols != int(Side))
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(image.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// The same decode followed by the conversion to the layout Image holds
// (r, g, b, a), for a comparison of equal results.
void OpenCVDecodeToRGBA(benchmark::State& state, const Bytes& bytes)
{
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<sorv::uint8*>(bytes.data()));
    for (auto _ : state)
    {
        cv::Mat rgba;
        // IMREAD_COLOR always yields three channels in the order b, g, r, which this conversion
        // requires; it fills alpha with 255.
        cv::cvtColor(cv::imdecode(encoded, cv::IMREAD_COLOR), rgba, cv::COLOR_BGR2RGBA);
        if (rgba.cols != int(Side))
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(rgba.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// The macro places the argument inside the function it generates, so PNGBytes() is called when the
// benchmark runs and not at registration. A run filtered to a few benchmarks therefore does not
// encode the files of the others at startup.
BENCHMARK_CAPTURE(DecodeThroughImage, PNG, PNGBytes())->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngDirect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, JPEG, JPEGBytes())->Unit(benchmark::kMillisecond);
BENCHMARK(TurboJPEGDirect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, BMP, BMPBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCVDecode, BMP, BMPBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, TopDownBMP, TopDownBMPBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCVDecodeToRGBA, BMP, BMPBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, TGA, TGABytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, PlainPPM, PlainPPMBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCVDecode, PlainPPM, PlainPPMBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeThroughImage, BinaryPPM, BinaryPPMBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCVDecode, BinaryPPM, BinaryPPMBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCVDecodeToRGBA, BinaryPPM, BinaryPPMBytes())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBStrips, RGBStrips)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBStrips, RGBStrips)->Unit(benchmark::kMillisecond);
// Interleaved files of three samples are timed against libtiff twice, as stored and widened to
// four bytes. Files of four samples need no widening, so LibtiffStrips alone is their reference.
BENCHMARK_CAPTURE(LibtiffStripsToRGBA, RGBStrips, RGBStrips)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBALZW, RGBALZW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBALZW, RGBALZW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBLZWPredictor, RGBLZWPredictor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBLZWPredictor, RGBLZWPredictor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStripsToRGBA, RGBLZWPredictor, RGBLZWPredictor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBDeflateOneStrip, RGBDeflateOneStrip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBDeflateOneStrip, RGBDeflateOneStrip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStripsToRGBA, RGBDeflateOneStrip, RGBDeflateOneStrip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBADeflateOneStrip, RGBADeflateOneStrip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBADeflateOneStrip, RGBADeflateOneStrip)->Unit(benchmark::kMillisecond);
// There is no widened run for separate planes: LibtiffStripsToRGBA would take three neighbouring
// red values for one pixel.
BENCHMARK_CAPTURE(DecodeTIFFThroughImage, RGBPlanesLZW, RGBPlanesLZW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibtiffStrips, RGBPlanesLZW, RGBPlanesLZW)->Unit(benchmark::kMillisecond);

} // namespace
