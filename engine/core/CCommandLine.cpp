/*
 * Converts each process argument from UTF-8 and keeps them in the order received.
 */
#include "engine/core/CCommandLine.hpp"

#include "platform/system/CommandLine.hpp"

namespace sorv {

CCommandLine::CCommandLine()
{
    for (const std::string& argument : platform::ProcessArguments())
    {
        m_args.push_back(FromUTF8(argument));
    }
}

} // namespace sorv
