#pragma once
// The next value of a harness's input, taken as its bytes: zeros past the
// end, so that every input is a whole case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorv::fuzz {

template <class T> T Take(const std::uint8_t*& data, std::size_t& size)
{
    T value{};
    const std::size_t n = std::min(size, sizeof value);
    // An empty input may come with no bytes at all to point at.
    if (n == 0)
    {
        return value;
    }
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace sorv::fuzz
