// make_splash_picture FILE: writes the splash display tests' picture
// (SplashPicture.hpp) as a PNG file.
#include "tests/services/support/SplashPicture.hpp"
#include "tools/engine_textures/PNGFile.hpp"

#include <cstdio>

// Exits with 2 for a wrong argument count, 1 if the file cannot be written and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_splash_picture FILE\n");
        return 2;
    }
    using namespace sorv::test;
    std::vector<std::uint8_t> rgba;
    // Rows run outermost, so pixel (x, y) starts at byte (y * 400 + x) * 4 and the buffer ends up
    // with 480000 bytes.
    for (int y = 0; y < SplashPictureHeight; ++y)
    {
        for (int x = 0; x < SplashPictureWidth; ++x)
        {
            const auto pixel = SplashPicturePixel(x, y);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    }
    if (!engine_textures::WriteRGBAPNG(argv[1], SplashPictureWidth, SplashPictureHeight, rgba))
    {
        std::fprintf(stderr, "make_splash_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
