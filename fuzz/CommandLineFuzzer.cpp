// A command line of the other platform's convention split into arguments:
// any UTF-16 text. Joining the arguments again with the quoting rules must
// split back to the same arguments.
#include "engine/core/WindowsCommandLine.hpp"

#include <cstdlib>

namespace {

// Quotes an argument so that the splitting rules give it back whole.
sorv::String Quoted(const sorv::String& argument)
{
    sorv::String quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t unit : argument)
    {
        if (unit == u'\\')
        {
            ++backslashes;
            continue;
        }
        quoted += sorv::String(unit == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted.push_back(unit);
    }
    quoted += sorv::String(2 * backslashes, u'\\');
    quoted.push_back(u'"');
    return quoted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sorv::String line;
    for (std::size_t i = 0; i + 1 < size; i += 2)
    {
        line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    const std::vector<sorv::String> arguments = sorv::SplitWindowsCommandLine(line);
    sorv::String joined;
    for (const sorv::String& argument : arguments)
    {
        joined += u" " + Quoted(argument);
    }
    if (sorv::SplitWindowsCommandLine(joined) != arguments)
    {
        std::abort();
    }
    return 0;
}
