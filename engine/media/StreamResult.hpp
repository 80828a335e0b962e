#pragma once
// The result codes of the byte stream and its asynchronous results, with the
// values of the platform codes they stand in for.

#include "engine/core/Types.hpp"

namespace sorv {

enum class StreamResult : uint32
{
    Ok = 0,
    NotImplemented = 0x80004001,
    Pointer = 0x80004003,
    Abort = 0x80004004,
    Fail = 0x80004005,
    Handle = 0x80070006,
    InvalidArgument = 0x80070057,
};

} // namespace sorv
