// Decoding through Image beside the libraries called directly on the same
// bytes: libpng and TurboJPEG for PNG and JPEG, OpenCV's imdecode for BMP,
// PPM and (as the nearest it reads, since it has no TGA reader) the BMP of
// the same picture for TGA.
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using sorv::Image;
using Bytes = std::vector<sorv::uint8>;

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
                const int grain = int(state >> 28) - 8;
                const auto channel = [&](int value) { return sorv::uint8(std::clamp(value + grain, 0, 255)); };
                image[y][x] = sorv::Color(channel(int(x * 255 / Side)), channel(int((x ^ y) & 0xFF)),
                                          channel(int(y * 255 / Side)), 255);
            }
        }
        return image;
    }();
    return picture;
}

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
        const std::size_t stride = Side * 3;
        Bytes out(b.begin(), b.begin() + 54);
        const sorv::int32 h = -sorv::int32(Side);
        std::memcpy(out.data() + 22, &h, 4);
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

struct MemoryInput
{
    const Bytes* bytes;
    std::size_t position;
};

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
            rows[y] = pixels.data() + std::size_t(y) * width * 4;
        }
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

void TurboJPEGDirect(benchmark::State& state)
{
    const Bytes& bytes = JPEGBytes();
    tjhandle handle = tjInitDecompress();
    for (auto _ : state)
    {
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
        std::vector<sorv::uint8> pixels(std::size_t(width) * height * 4);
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
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<sorv::uint8*>(bytes.data()));
    for (auto _ : state)
    {
        const cv::Mat image = cv::imdecode(encoded, cv::IMREAD_UNCHANGED);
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
        cv::cvtColor(cv::imdecode(encoded, cv::IMREAD_COLOR), rgba, cv::COLOR_BGR2RGBA);
        if (rgba.cols != int(Side))
        {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(rgba.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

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

} // namespace
