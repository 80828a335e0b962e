#pragma once
// A folder of the fuzzing process's own, made once and removed at exit,
// where harnesses of path-based readers write each input as a file.

#include "engine/core/String.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sorv::fuzz {

inline std::filesystem::path MakeScratchFolder()
{
    std::filesystem::path made = std::filesystem::temp_directory_path() / ("sorv-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made;
}

inline const std::filesystem::path& ScratchFolder()
{
    // Removed by the object that holds its path: a handler of its own at
    // exit would run after that path was destroyed.
    struct Folder
    {
        std::filesystem::path path;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder{MakeScratchFolder()};
    return folder.path;
}

// The input written to the named file of the scratch folder; its path.
inline String WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = ScratchFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return FromUTF8(file.string());
}

} // namespace sorv::fuzz
