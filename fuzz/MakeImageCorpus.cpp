// Writes the seed corpora of the image harnesses: small files of every
// format, made by our own encoders and fixture builders, GIFs for the
// animation harness and a QR symbol for the symbol reader. Run by hand:
//   make_image_corpus fuzz/corpus
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/GIFCodec.hpp"
#include "engine/image/GIFFrameEncoder.hpp"
#include "engine/image/JPEG2000Codec.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "engine/image/WebPCodec.hpp"
#include "engine/image/ddsIO.hpp"
#include "platform/qr/QREncoderLibrary.hpp"
#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/Giflib.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using sorv::Image;
using sorv::IWriter;
using sorv::test::Bytes;

// Builds small files in memory and writes them into three folders: image, animated_gif and
// qr_symbol. One 8 x 8 picture goes through the engine's encoders by way of SaveEncoded, which
// ends the program when an encoder fails. Layouts those calls don't cover come from the test
// fixtures or from bytes written out in main, and go straight to Save. Save does not create
// folders, so main has to make all three before the first seed is written.
Image Sample()
{
    Image image(8, 8);
    for (sorv::uint32 y = 0; y < 8; ++y)
    {
        for (sorv::uint32 x = 0; x < 8; ++x)
        {
            // No channel leaves its byte: red and green reach 224, blue falls to 200 - 49 = 151
            // and alpha to 255 - 56 = 199. Red and green together give the position, so all 64
            // colours differ, and only column 0 is opaque.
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

// Three frames of the sample, the later ones in difference mode.
bool EncodeFrames(const Image& image, IWriter& writer)
{
    sorv::GIFFrameEncoder encoder;
    bool written = encoder.begin(writer, image.width(), image.height(), true);
    for (int frame = 0; frame < 3; ++frame)
    {
        Image shifted = image;
        // Each frame starts from the untouched sample, so the black pixel moves instead of adding
        // up. Between frames 0 and 1, pixel 0 gets its colour back and pixel 1 turns black.
        shifted[0][frame] = sorv::Color(0, 0, 0, 255);
        // Once a frame fails the later ones are skipped. The last argument is true for the final
        // frame only.
        written = written && encoder.writeFrame(reinterpret_cast<const sorv::uint8*>(shifted.data()), image.width(),
                                                image.height(), 5, frame == 0 ? 3 : 2, 8, frame == 2);
    }
    // end() stands first so that it runs even after a failed frame.
    return encoder.end() && written;
}

// An interlaced frame over a screen, then one at an offset that is disposed
// to the previous content.
Bytes GiflibLayers()
{
    sorv::test::GiflibFile file;
    file.width = 6;
    file.height = 9;
    file.globalPalette = {sorv::Color(255, 0, 0), sorv::Color(0, 255, 0), sorv::Color(0, 0, 255), sorv::Color(9, 9, 9)};
    sorv::test::GiflibFrame interlaced;
    interlaced.width = 6;
    // Nine rows use all four GIF interlace passes: rows 0 and 8, then 4, then 2 and 6, then the
    // odd ones.
    interlaced.height = 9;
    interlaced.interlaced = true;
    interlaced.transparentIndex = 3;
    for (int i = 0; i < 54; ++i)
    {
        // Index 3 is the transparent one, so every fourth pixel lets the screen show through. The
        // 54 indices are 6 x 9.
        interlaced.indices.push_back(sorv::uint8(i % 4));
    }
    sorv::test::GiflibFrame offset;
    offset.left = 2;
    offset.top = 3;
    // Columns 2 to 6 on a screen that ends at column 5, so the frame's last column lies outside
    // and has to be clipped.
    offset.width = 5;
    offset.height = 2;
    offset.disposal = 3;
    // Ten indices for 5 x 2 pixels. Index 1 means (4, 5, 6) from the frame's own palette, not the
    // green of the global one.
    offset.indices.assign(10, 1);
    offset.palette = {sorv::Color(1, 2, 3), sorv::Color(4, 5, 6)};
    file.frames = {interlaced, offset, interlaced};
    return sorv::test::WriteWithGiflib(file);
}

// A version 1 symbol at four pixels a module inside an eight-pixel margin,
// in the symbol reader harness's layout.
Bytes QRSymbolSeed()
{
    const sorv::platform::qr::QREncoderLibrary library("libqrencode.so.4");
    // The alphanumeric mode of QR has capitals but no small letters, so the text must stay in
    // capitals.
    const auto modules = library.encodeSegment("SORVANT", 1, 1, sorv::platform::qr::EncodeMode::Alphanumeric);
    if (!modules)
    {
        std::fprintf(stderr, "libqrencode.so.4 could not encode the QR seed\n");
        std::exit(1);
    }
    constexpr int Scale = 4;
    constexpr int Margin = 8;
    // A version 1 symbol is 21 modules wide, which makes 21 * 4 + 16 = 100 pixels. The seed stores
    // 99, one less than the side, so that a byte can hold sides from 1 to 256.
    const int side = modules->width * Scale + 2 * Margin;
    Bytes seed = {sorv::uint8(side - 1), sorv::uint8(side - 1)};
    // Corners are in sixteenths of a pixel: for a side of 100, near is 128 and far is 92 * 16 =
    // 1472. They go round the symbol from top left by way of bottom left.
    const int far = (side - Margin) * 16;
    const int near = Margin * 16;
    for (const auto& [x, y] : {std::pair{near, near}, {near, far}, {far, far}, {far, near}})
    {
        sorv::test::AppendLE16(seed, sorv::uint32(x));
        sorv::test::AppendLE16(seed, sorv::uint32(y));
    }
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const int mx = (x - Margin) / Scale;
            const int my = (y - Margin) / Scale;
            // The margin needs its own test because integer division rounds towards zero: x = 5
            // gives (5 - 8) / 4 = 0, which would pass for the first module. It also keeps the
            // index into dark within range.
            const bool inside = x >= Margin && y >= Margin && mx < modules->width && my < modules->width;
            seed.push_back(inside && modules->dark[std::size_t(my * modules->width + mx)] ? 0 : 255);
        }
    }
    // What the scanner reads from it.
    sorv::test::AppendText(seed, "SORVANT");
    return seed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_image_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path folder = root / "image";
    const std::filesystem::path animated = root / "animated_gif";
    const std::filesystem::path qrSymbol = root / "qr_symbol";
    for (const auto& made : {folder, animated, qrSymbol})
    {
        std::filesystem::create_directories(made);
    }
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
    // Block formats store 4 x 4 blocks, so the 8 x 8 sample fills exactly four.
    SaveEncoded(folder, "bc1.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC1); });
    SaveEncoded(folder, "bc2.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC2); });
    SaveEncoded(folder, "bc3.dds", [&](IWriter& w) { return sorv::ddsIO::Encode(image, w, DDSFormat::BC3); });

    sorv::test::PNGLayout palette;
    palette.width = 4;
    palette.height = 2;
    palette.colorType = 3;
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Shorter than the palette on purpose: PNG treats entries without a value as opaque, so red
    // gets alpha 0, green 128 and blue 255.
    palette.transparency = {0, 128};
    palette.rows = {0, 1, 2, 1, 2, 1, 0, 0};
    Save(folder, "palette.png", sorv::test::MakePNG(palette));
    sorv::test::PNGLayout deep;
    deep.width = 2;
    deep.colorType = 2;
    deep.bitDepth = 16;
    // Two pixels of three 16-bit samples, high byte first as PNG stores them; the first sample is
    // 0x1234.
    deep.rows = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0, 1, 2, 3, 4, 5};
    Save(folder, "16bit.png", sorv::test::MakePNG(deep));
    Save(folder, "grey.jpg", sorv::test::MakeGreyJPEG(200, 72));

    sorv::test::TIFFLayout rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Save(folder, "rgb.tif", sorv::test::MakeTIFF(rgb));
    sorv::test::TIFFLayout planes = rgb;
    // In TIFF, 2 means that each channel is stored as a plane of its own, where the usual layout
    // interleaves them.
    planes.planarConfig = 2;
    Save(folder, "planes.tif", sorv::test::MakeTIFF(planes));
    sorv::test::TIFFLayout strips = rgb;
    strips.height = 3;
    strips.data.insert(strips.data.end(), {13, 14, 15, 16, 17, 18});
    // Three rows at two a strip leave a second strip with a single row. The six added bytes are
    // that third row.
    strips.rowsPerStrip = 2;
    Save(folder, "strips.tif", sorv::test::MakeTIFF(strips));

    // An 18-byte TGA header: type 10, run-length coded true colour, 3 x 2 pixels of 32 bits.
    Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x20};
    // 0x83 repeats one pixel four times and 0x01 is followed by two literal pixels, six in all.
    // With rows of three, the run crosses from the first row into the second.
    rle.insert(rle.end(), {0x83, 0, 0, 255, 200, 0x01, 255, 0, 0, 255, 0, 255, 0, 100});
    Save(folder, "rle.tga", rle);
    Bytes binaryPPM = {'P', '6', '\n', '2', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3, 250, 128, 0};
    Save(folder, "binary.ppm", binaryPPM);

    Bytes paletteBMP = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    // The offset of the pixels: 14 bytes of file header, 40 of info header and two palette entries
    // of 4 bytes.
    sorv::test::AppendLE32(paletteBMP, 54 + 8);
    sorv::test::AppendLE32(paletteBMP, 40);
    sorv::test::AppendLE32(paletteBMP, 3);
    sorv::test::AppendLE32(paletteBMP, 2);
    sorv::test::AppendLE16(paletteBMP, 1);
    sorv::test::AppendLE16(paletteBMP, 8);
    // Zeroes the fields up to offset 46, where the count of palette colours belongs; the resize
    // after it fills the rest of the 54 header bytes.
    paletteBMP.resize(46, 0);
    sorv::test::AppendLE32(paletteBMP, 2);
    paletteBMP.resize(54, 0);
    // Two palette entries in blue, green, red order, then two rows of three indices, each padded
    // to 4 bytes. BMP stores the bottom row first.
    paletteBMP.insert(paletteBMP.end(), {255, 0, 0, 0, 0, 0, 255, 0, 0, 1, 1, 0, 1, 0, 0, 0});
    Save(folder, "palette.bmp", paletteBMP);
    SaveEncoded(folder, "lzw.tif", [&](IWriter& w) { return sorv::EncodeTIFF(image, w); });
    // The GIFs go to both harnesses, since each reads them from its own folder.
    for (const auto& target : {folder, animated})
    {
        SaveEncoded(target, "single.gif", [&](IWriter& w) { return sorv::EncodeGIF(image, w); });
        SaveEncoded(target, "frames.gif", [&](IWriter& w) { return EncodeFrames(image, w); });
        Save(target, "layers.gif", GiflibLayers());
    }
    // 35 bytes that declare a 40000 x 40000 screen and frame.
    Bytes huge = {'G', 'I',  'F', '8', '9', 'a', 0x40, 0x9C, 0x40, 0x9C, 0x80, 0, 0, 0,    0,    0, 0,   0,
                  0,   0x2C, 0,   0,   0,   0,   0x40, 0x9C, 0x40, 0x9C, 0,    2, 2, 0x4C, 0x01, 0, 0x3B};
    // At four bytes a pixel, the declared screen would take 6.4 GB.
    Save(animated, "huge.gif", huge);
    Bytes withoutTrailer = GiflibLayers();
    // Drops the single trailer byte that ends a GIF, so all frames are complete and the data just
    // stops.
    withoutTrailer.pop_back();
    Save(animated, "no_trailer.gif", withoutTrailer);
    Save(qrSymbol, "version1.bin", QRSymbolSeed());
    return 0;
}
