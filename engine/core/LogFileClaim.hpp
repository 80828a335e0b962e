#pragma once
// The run's claim on its log page: an advisory lock on the file, held for
// as long as the claim lives, so that a second run started in the same
// folder writes a page of its own instead of truncating the first run's.

#include "engine/core/String.hpp"
#include "platform/system/AdvisoryLock.hpp"

namespace sorv {

class LogFileClaim
{
public:
    // The first of title + "_log.html", title + "_log_2.html", ... that no
    // other run holds, claimed. A page that cannot be opened or locked ends
    // the search under its name, unclaimed, for the writer to try and say
    // why it fails; the name is empty when every page is held.
    static LogFileClaim Take(const String& title);

    const String& name() const { return m_name; }
    // Whether another run held the first name.
    bool displaced() const { return m_displaced; }

private:
    String m_name;
    platform::AdvisoryLock m_lock;
    bool m_displaced = false;
};

} // namespace sorv
