/*
 * Tries a list of locales until one has UTF-8 as its character set, then fixes the number format.
 */
#include "platform/system/Locale.hpp"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace sorv::platform {

namespace {

bool IsUTF8CodeSet()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

} // namespace

const char* UseUTF8TextLocale()
{
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // Copied because later setlocale calls may overwrite the returned text.
    const std::string kept = previous ? previous : "C";
    bool found = false;
    for (const char* name : {"", "C.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"})
    {
        if (std::setlocale(LC_CTYPE, name) && IsUTF8CodeSet())
        {
            found = true;
            break;
        }
    }
    if (!found)
    {
        // A locale that was set but is not UTF-8 is already in force, so the old one must be put
        // back.
        std::setlocale(LC_CTYPE, kept.c_str());
    }
    std::setlocale(LC_NUMERIC, "C");
    return std::setlocale(LC_CTYPE, nullptr);
}

} // namespace sorv::platform
