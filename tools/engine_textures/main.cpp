// engine_textures FOLDER: draws the 2D renderer's textures into
// FOLDER/engine_textures/: the circle images circle128.png down to
// circle4.png, the mip levels of the texture small circles and rounded
// corners are drawn with, and the box-shadow images box-shadow256.png down
// to box-shadow8.png. Stands alone (the engine embeds what it makes).
#include "tools/engine_textures/Drawing.hpp"
#include "tools/engine_textures/PNGFile.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& folder, const std::string& name, const engine_textures::Picture& picture)
{
    const fs::path path = folder / (name + std::to_string(picture.side) + ".png");
    if (!engine_textures::WritePNG(path, picture))
    {
        std::fprintf(stderr, "engine_textures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: engine_textures FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "engine_textures";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "engine_textures: cannot create %s\n", folder.c_str());
        return 1;
    }
    for (int side = 128; side >= 4; side /= 2)
    {
        if (!Write(folder, "circle", engine_textures::Disc(side)))
        {
            return 1;
        }
    }
    for (int side = 256; side >= 8; side /= 2)
    {
        if (!Write(folder, "box-shadow", engine_textures::BoxShadow(side)))
        {
            return 1;
        }
    }
    return 0;
}
