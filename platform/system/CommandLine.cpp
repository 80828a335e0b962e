/*
 * Reads the kernel's record of the command line in one go and cuts it at the NULs.
 */
#include "platform/system/CommandLine.hpp"

#include <fstream>
#include <iterator>

namespace sorv::platform {

std::vector<std::string> ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    if (!file)
    {
        return {};
    }
    const std::string commandLine((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return SplitArguments(commandLine);
}

std::vector<std::string> SplitArguments(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    while (!commandLine.empty())
    {
        const std::size_t end = commandLine.find('\0');
        arguments.emplace_back(commandLine.substr(0, end));
        // A final NUL adds no argument, but two NULs in a row give an empty one: a, NUL, NUL, b,
        // NUL splits into "a", "" and "b".
        commandLine.remove_prefix(end == std::string_view::npos ? commandLine.size() : end + 1);
    }
    return arguments;
}

} // namespace sorv::platform
