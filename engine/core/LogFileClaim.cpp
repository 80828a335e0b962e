#include "engine/core/LogFileClaim.hpp"

#include "engine/core/Format.hpp"

namespace sorv {

namespace {

// Past this many runs at once in one folder a run writes no page.
constexpr int32 MostPages = 99;

String PageName(const String& title, int32 number)
{
    return number == 1 ? title + u"_log.html" : title + u"_log_" + Format(number) + u".html";
}

} // namespace

LogFileClaim LogFileClaim::Take(const String& title)
{
    LogFileClaim claim;
    for (int32 number = 1; number <= MostPages; ++number)
    {
        claim.m_name = PageName(title, number);
        claim.m_displaced = number > 1;
        if (claim.m_lock.tryLock(ToUTF8(claim.m_name)) != platform::AdvisoryLock::Outcome::InUse)
        {
            return claim;
        }
    }
    claim.m_name.clear();
    return claim;
}

} // namespace sorv
