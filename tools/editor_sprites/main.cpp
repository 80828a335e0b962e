// editor_sprites FOLDER: draws the editor's sprite sheets into FOLDER:
// notes.png (the note marks) and icons.png (play and pause). Stands alone
// (the editor embeds what it makes).
#include "tools/editor_sprites/Sprites.hpp"
#include "tools/engine_textures/PNGFile.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& path, const editor_sprites::RGBAPicture& picture)
{
    if (!engine_textures::WriteRGBAPNG(path, picture.width, picture.height, picture.rgba))
    {
        std::fprintf(stderr, "editor_sprites: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: editor_sprites FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "editor_sprites: cannot create %s\n", folder.c_str());
        return 1;
    }
    return Write(folder / "notes.png", editor_sprites::NoteSheet()) &&
                   Write(folder / "icons.png", editor_sprites::TransportIcons())
               ? 0
               : 1;
}
