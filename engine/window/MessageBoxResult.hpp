#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// The button pressed; closing the box, and a box that could not be shown,
// give Cancel.
enum class MessageBoxResult : int32
{
    OK = 0,
    Cancel = 1,
    Yes = 2,
    No = 3,
    Continue = 4,
    Retry = 5, // Retry and Try Again
};

} // namespace sorv
