#pragma once
// A folder of the fuzzing process's own, made once, where harnesses of
// path-based readers write each input as a file.

#include "engine/core/String.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sorv::fuzz {

inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("sorv-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return made;
    }();
    return folder;
}

// The input written to the named file of the scratch folder; its path.
inline String WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = ScratchFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return FromUTF8(file.string());
}

} // namespace sorv::fuzz
