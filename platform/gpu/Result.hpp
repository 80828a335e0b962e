#pragma once
// Status codes of the graphics layer, with the numbers the calling code
// knows (they appear in its log lines). The top bit marks a failure; codes
// without it are successes, some of them carrying news (Occluded).

#include <cstdint>
#include <memory>

namespace sorv::platform::gpu {

enum class Result : std::uint32_t
{
    Ok = 0,
    Occluded = 0x087A0001, // presented, but the window cannot be seen
    Fail = 0x80004005,     // unspecified failure
    OutOfMemory = 0x8007000E,
    InvalidArg = 0x80070057,  // a description or argument the layer cannot honour
    InvalidCall = 0x887A0001, // the call is wrong in the object's present state
    NotFound = 0x887A0002,    // enumeration ran past the last item
    Unsupported = 0x887A0004, // valid, but this device cannot do it
    DeviceRemoved = 0x887A0005,
    WasStillDrawing = 0x887A000A, // a non-waiting map found the resource in use
};

constexpr bool Succeeded(Result result)
{
    return (static_cast<std::uint32_t>(result) & 0x80000000u) == 0;
}

constexpr bool Failed(Result result)
{
    return !Succeeded(result);
}

constexpr std::uint32_t Code(Result result)
{
    return static_cast<std::uint32_t>(result);
}

// What a creation returns: the status and, on success, the new object.
template <class T> struct Created
{
    Result result = Result::Fail;
    std::shared_ptr<T> object;

    explicit operator bool() const { return object != nullptr; }
};

template <class T> Created<T> Failure(Result result)
{
    return Created<T>{result, nullptr};
}

template <class T, class Derived> Created<T> Success(std::shared_ptr<Derived> object)
{
    return Created<T>{Result::Ok, std::move(object)};
}

} // namespace sorv::platform::gpu
