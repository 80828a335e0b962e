/*
 * Keeps one copy of the process environment, taken once under a once flag, so later changes to
 * environ do not reach it.
 */
#include "platform/system/UserEnvironment.hpp"

#include <mutex>

extern char** environ;

namespace sorv::platform {

namespace {

std::once_flag s_kept;
std::vector<std::string> s_environment;

} // namespace

void RememberUserEnvironment()
{
    std::call_once(s_kept,
                   []
                   {
                       // environ ends with a null pointer and may itself be null.
                       for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
                       {
                           s_environment.emplace_back(*entry);
                       }
                   });
}

const std::vector<std::string>& UserEnvironment()
{
    RememberUserEnvironment();
    return s_environment;
}

} // namespace sorv::platform
