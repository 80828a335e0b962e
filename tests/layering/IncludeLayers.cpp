// Reads the #include lines of engine/, app/ and platform/ under the given
// root and names, file and line, every include that breaks the layering:
// one that runs upward, a device or OS library header outside platform/,
// and a file-format library header outside the one codec file that wraps
// it. Exit code 1 when any is found.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> Tops{"platform", "engine", "app"};

// Every folder of the code has a rank; a file includes headers of its own
// folder and of folders of lower rank only, so nothing runs upward or
// sideways. A folder's subfolders belong to it (engine/graphics/renderer2d
// is graphics). Platform layers lie below the engine, the engine below the
// app; inside the engine the hub that makes the components sits above every
// subsystem.
struct Folder
{
    std::string_view path;
    int rank;
};

constexpr std::array<Folder, 30> Folders{{
    {"platform/system/", 0},  {"platform/alsa/", 0}, {"platform/audio/", 1},   {"platform/media/", 1},
    {"platform/fonts/", 1},   {"platform/gpu/", 1},  {"platform/devices/", 1}, {"platform/dialogs/", 1},
    {"platform/window/", 1},  {"platform/midi/", 1}, {"platform/speech/", 1},  {"platform/qr/", 1},
    {"platform/gtk/", 2},     {"engine/core/", 10},  {"engine/image/", 11},    {"engine/audio/", 11},
    {"engine/midi/", 11},     {"engine/media/", 12}, {"engine/speech/", 12},   {"engine/window/", 13},
    {"engine/graphics/", 13}, {"engine/text/", 14},  {"engine/services/", 14}, {"engine/render3d/", 14},
    {"engine/assets/", 15},   {"engine/gui/", 15},   {"engine/sensors/", 16},  {"engine/startup/", 20},
    {"app/chart/", 30},       {"app/editor/", 31},
}};

bool InATop(std::string_view path)
{
    return std::any_of(Tops.begin(), Tops.end(),
                       [&](std::string_view top)
                       { return path.substr(0, top.size()) == top && path.substr(top.size(), 1) == "/"; });
}

// The folder of a file or include path from the root ("engine/window/X.hpp").
std::optional<Folder> FolderOf(std::string_view path)
{
    for (const Folder& folder : Folders)
    {
        if (path.substr(0, folder.path.size()) == folder.path)
        {
            return folder;
        }
    }
    return std::nullopt;
}

struct Library
{
    std::string_view name;
    // Header paths starting with any of these.
    std::vector<std::string_view> prefixes;
};

// Included only inside platform/.
const std::vector<Library> DeviceLibraries{
    {"SDL", {"SDL.h", "SDL2/", "SDL_"}},
    {"OpenGL", {"GL/", "GLES", "EGL/", "epoxy/"}},
    {"GTK/GLib", {"gtk/", "gdk/", "gdk-pixbuf/", "glib.h", "glib/", "glib-object.h", "gobject/", "gio/"}},
    {"X11", {"X11/"}},
    {"ALSA", {"alsa/"}},
    {"FFmpeg",
     {"libavcodec/", "libavformat/", "libavutil/", "libavfilter/", "libavdevice/", "libswscale/", "libswresample/"}},
    {"FreeType", {"ft2build.h", "freetype/"}},
    {"fontconfig", {"fontconfig/"}},
    {"PulseAudio", {"pulse/"}},
    {"espeak-ng", {"espeak-ng/"}},
    {"POSIX", {"unistd.h", "fcntl.h", "dlfcn.h", "pthread.h", "sys/"}},
};

// Included only by the codec file that wraps each.
struct FormatLibrary
{
    Library library;
    std::vector<std::string_view> codecFiles;
};
const std::vector<FormatLibrary> FormatLibraries{
    {{"libpng", {"png.h", "pngconf.h"}}, {"engine/image/PNGCodec.cpp"}},
    {{"TurboJPEG", {"turbojpeg.h"}}, {"engine/image/JPEGCodec.cpp"}},
    {{"OpenJPEG", {"openjpeg.h"}}, {"engine/image/JPEG2000Codec.cpp"}},
    {{"libwebp", {"webp/"}}, {"engine/image/WebPCodec.cpp"}},
    {{"libtiff", {"tiffio.h", "tiff.h"}}, {"engine/image/TIFFCodec.cpp"}},
    {{"giflib", {"gif_lib.h"}}, {"engine/image/GIFCodec.cpp"}},
    {{"libvorbis", {"vorbis/"}}, {"engine/audio/OggVorbisCodec.cpp"}},
    {{"opusfile", {"opus/opusfile.h", "opusfile.h"}}, {"engine/audio/OpusCodec.cpp"}},
    {{"Opus", {"opus/opus", "opus.h", "opus_multistream.h"}}, {"engine/audio/OpusCodec.cpp"}},
    {{"libogg", {"ogg/"}}, {"engine/audio/OpusCodec.cpp"}},
    {{"mpg123", {"mpg123.h"}}, {"engine/audio/CMP3.cpp"}},
    {{"tinyobjloader", {"tiny_obj_loader.h"}}, {"engine/render3d/ObjFile.cpp"}},
    {{"libqrencode", {"qrencode.h"}}, {"platform/qr/QREncoderLibrary.cpp"}},
    {{"OpenCV", {"opencv2/"}}, {"engine/image/cv/ImageCvModule.cpp", "engine/image/detect/FaceDetectionModule.cpp"}},
    // A device library opened by its soname: its header in the one file that opens it.
    {{"libfreenect", {"libfreenect"}}, {"platform/devices/FreenectKinectV1Runtime.cpp"}},
};

bool Matches(const Library& library, std::string_view header)
{
    return std::any_of(library.prefixes.begin(), library.prefixes.end(),
                       [&](std::string_view prefix) { return header.substr(0, prefix.size()) == prefix; });
}

// What is wrong with the include of `header` in `file`; empty when nothing.
std::string Fault(const std::string& file, const std::string& header)
{
    const std::optional<Folder> to = FolderOf(header);
    if (to)
    {
        const std::optional<Folder> from = FolderOf(file);
        if (from->path == to->path)
        {
            return {};
        }
        if (to->rank > from->rank)
        {
            return "includes " + header + ", which lies above it";
        }
        if (to->rank == from->rank)
        {
            return "includes " + header + ", which lies beside it";
        }
        return {};
    }
    if (InATop(header))
    {
        return "includes " + header + ", which lies in a folder that has no rank";
    }
    if (file.rfind("platform/", 0) != 0)
    {
        for (const Library& library : DeviceLibraries)
        {
            if (Matches(library, header))
            {
                return "includes " + header + " of " + std::string(library.name) + " outside platform/";
            }
        }
    }
    for (const FormatLibrary& format : FormatLibraries)
    {
        if (Matches(format.library, header) &&
            std::find(format.codecFiles.begin(), format.codecFiles.end(), file) == format.codecFiles.end())
        {
            return "includes " + header + " of " + std::string(format.library.name) +
                   ", which only its codec file may include";
        }
    }
    return {};
}

bool IsSource(const fs::path& path)
{
    static const std::array<std::string_view, 6> extensions{".cpp", ".hpp", ".h", ".c", ".cc", ".inl"};
    const std::string extension = path.extension().string();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: include_layers <source root>\n";
        return 2;
    }
    const fs::path root = argv[1];
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<std::string> files;
    for (std::string_view top : Tops)
    {
        if (!fs::is_directory(root / top))
        {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top))
        {
            if (entry.is_regular_file() && IsSource(entry.path()))
            {
                files.push_back(entry.path().lexically_relative(root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());

    int faults = 0;
    for (const std::string& file : files)
    {
        if (!FolderOf(file))
        {
            std::cout << file << ": lies in a folder that has no rank\n";
            ++faults;
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            std::smatch match;
            if (!std::regex_search(line, match, include))
            {
                continue;
            }
            const std::string fault = Fault(file, match[1].str());
            if (!fault.empty())
            {
                std::cout << file << ":" << number << ": " << fault << "\n";
                ++faults;
            }
        }
    }
    std::cout << faults << " wrong include(s) in " << files.size() << " files\n";
    return faults == 0 ? 0 : 1;
}
