#pragma once
// ProcessInfo: what System::StartProcess answers. Copies share one detail.
// The program is started detached (it is never our child), so no handle is
// kept: the detail only says whether it started and under which id.

#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

class ProcessInfo
{
public:
    struct ProcessInfoDetail
    {
        int32 processId = 0;
        bool valid = false;
    };

    ProcessInfo() : m_detail(std::make_shared<ProcessInfoDetail>()) {}
    explicit ProcessInfo(int32 processId)
        : m_detail(std::make_shared<ProcessInfoDetail>(ProcessInfoDetail{processId, true}))
    {
    }

    // True when the program was started.
    bool isValid() const noexcept { return m_detail->valid; }
    // The started program's process id; 0 when it did not start.
    int32 processId() const noexcept { return m_detail->processId; }

private:
    std::shared_ptr<const ProcessInfoDetail> m_detail;
};

} // namespace sorv
