/*
 * Numbers the seven log levels that LogPage uses as table indices.
 */
#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

enum class LogLevel : int32
{
    Error = 0,
    Fail = 1,
    Warning = 2,
    Script = 3,
    App = 4,
    Info = 5,
    Debug = 6,
};

} // namespace sorv
