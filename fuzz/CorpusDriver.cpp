// Replays files (or every file of the folders) given on the command line
// through the harness, for builds without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the harness this driver is linked with, under the name libFuzzer calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty vector, and the harness then gets size 0.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            {
                if (entry.is_regular_file())
                {
                    Replay(entry.path());
                    ++count;
                }
            }
        }
        else
        {
            Replay(path);
            ++count;
        }
    }
    // A harness that aborts ends the process, so this line appears only when every input got
    // through.
    std::printf("replayed %zu input(s)\n", count);
    // Replaying nothing is a failure, so an empty corpus folder cannot pass for a good run.
    return count == 0 ? 1 : 0;
}
