#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// The buttons of a message box; another value shows OK alone.
enum class MessageBoxButtons : int32
{
    OK = 0,
    OkCancel = 1,
    YesNo = 2,
    YesNoCancel = 3,
    RetryCancel = 4,
    CancelTryContinue = 5,
};

} // namespace sorv
