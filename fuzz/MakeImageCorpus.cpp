// Writes the seed corpus of the DecodeImage harness: small files of every
// format, made by our own encoders and fixture builders. Run by hand:
//   make_image_corpus fuzz/corpus/image
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/JPEG2000Codec.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"
#include "engine/image/WebPCodec.hpp"
#include "engine/image/ddsIO.hpp"
#include "tests/image/support/Fixtures.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using sorv::Image;
using sorv::IWriter;
using sorv::test::Bytes;

Image Sample()
{
    Image image(8, 8);
    for (sorv::uint32 y = 0; y < 8; ++y)
    {
        for (sorv::uint32 x = 0; x < 8; ++x)
        {
            image[y][x] = sorv::Color(sorv::uint8(x * 32), sorv::uint8(y * 32), sorv::uint8(200 - x * y),
                                      sorv::uint8(255 - x * 8));
        }
    }
    return image;
}

void Save(const std::filesystem::path& folder, const char* name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SaveEncoded(const std::filesystem::path& folder, const char* name, const std::function<bool(IWriter&)>& encode)
{
    sorv::MemoryWriter writer;
    if (!encode(writer))
    {
        std::fprintf(stderr, "could not encode %s\n", name);
        std::exit(1);
    }
    const sorv::ByteArray bytes = writer.takeBytes();
    Save(folder, name, Bytes(bytes.data(), bytes.data() + bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_image_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Image image = Sample();
    using sorv::DDSFormat;
    SaveEncoded(folder, "rgba.png", [&](IWriter& w) { return sorv::EncodePNG(image, w, 248); });
    SaveEncoded(folder, "colour.jpg", [&](IWriter& w) { return sorv::EncodeJPEG(image, w, 80); });
    SaveEncoded(folder, "lossy.jp2", [&](IWriter& w) { return sorv::EncodeJPEG2000(image, w, 10.0); });
    SaveEncoded(folder, "24bit.bmp", [&](IWriter& w) { return sorv::EncodeBMP(image, w); });
    SaveEncoded(folder, "lossless.webp", [&](IWriter& w) { return sorv::EncodeWebP(image, w, 100.0, {}); });
    SaveEncoded(folder, "lossy.webp", [&](IWriter& w) { return sorv::EncodeWebP(image, w, 60.0, {}); });
    SaveEncoded(folder, "32bit.tga", [&](IWriter& w) { return sorv::EncodeTGA(image, w); });
    SaveEncoded(folder, "plain.ppm", [&](IWriter& w) { return sorv::EncodePPM(image.scaled(3, 2), w); });
    SaveEncoded(folder, "rgba8.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::RGBA8); });
    SaveEncoded(folder, "bc1.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC1); });
    SaveEncoded(folder, "bc2.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC2); });
    SaveEncoded(folder, "bc3.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC3); });

    sorv::test::PNGLayout palette;
    palette.width = 4;
    palette.height = 2;
    palette.colorType = 3;
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    palette.transparency = {0, 128};
    palette.rows = {0, 1, 2, 1, 2, 1, 0, 0};
    Save(folder, "palette.png", sorv::test::MakePNG(palette));
    sorv::test::PNGLayout deep;
    deep.width = 2;
    deep.colorType = 2;
    deep.bitDepth = 16;
    deep.rows = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0, 1, 2, 3, 4, 5};
    Save(folder, "16bit.png", sorv::test::MakePNG(deep));
    Save(folder, "grey.jpg", sorv::test::MakeGreyJPEG(200, 72));

    sorv::test::TIFFLayout rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Save(folder, "rgb.tif", sorv::test::MakeTIFF(rgb));
    sorv::test::TIFFLayout planes = rgb;
    planes.planarConfig = 2;
    Save(folder, "planes.tif", sorv::test::MakeTIFF(planes));

    Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x20};
    rle.insert(rle.end(), {0x83, 0, 0, 255, 200, 0x01, 255, 0, 0, 255, 0, 255, 0, 100});
    Save(folder, "rle.tga", rle);
    Bytes binaryPPM = {'P', '6', '\n', '2', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3, 250, 128, 0};
    Save(folder, "binary.ppm", binaryPPM);

    Bytes paletteBMP = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    sorv::test::AppendLE32(paletteBMP, 54 + 8);
    sorv::test::AppendLE32(paletteBMP, 40);
    sorv::test::AppendLE32(paletteBMP, 3);
    sorv::test::AppendLE32(paletteBMP, 2);
    sorv::test::AppendLE16(paletteBMP, 1);
    sorv::test::AppendLE16(paletteBMP, 8);
    paletteBMP.resize(46, 0);
    sorv::test::AppendLE32(paletteBMP, 2);
    paletteBMP.resize(54, 0);
    paletteBMP.insert(paletteBMP.end(), {255, 0, 0, 0, 0, 0, 255, 0, 0, 1, 1, 0, 1, 0, 0, 0});
    Save(folder, "palette.bmp", paletteBMP);
    return 0;
}
