#pragma once
// The raw values of one sensor frame, a row-major grid of width x height
// (empty is 0 x 0), and the functions that turn its values into colours
// for images and textures.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

template <class T> struct SensorBuffer
{
    Array<T> values;
    int32 width = 0;
    int32 height = 0;

    bool isEmpty() const { return values.empty(); }
    // width x height zeros.
    void reset(int32 w, int32 h)
    {
        width = w;
        height = h;
        values.assign(std::size_t(w) * std::size_t(h), T{});
    }
    void clear() { reset(0, 0); }
};

template <class T> using SensorColorMap = std::function<Color(T value)>;

} // namespace sorv
