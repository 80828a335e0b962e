#include "engine/core/LinearFloat4.hpp"

namespace sorv::linear_color {

namespace {

// x^(1/5) by Newton's method from above, where it falls without
// overshooting; the table is built while compiling.
constexpr double FifthRoot(double x)
{
    if (x <= 0.0)
    {
        return 0.0;
    }
    double y = 1.0;
    for (int i = 0; i < 100; ++i)
    {
        const double y4 = y * y * y * y;
        const double next = y - (y4 * y - x) / (5.0 * y4);
        if (next >= y)
        {
            break;
        }
        y = next;
    }
    return y;
}

// x^2.2 as x^2 x^(1/5).
constexpr double Power(int step)
{
    const double x = static_cast<double>(step) / Steps;
    return x * x * FifthRoot(x);
}

constexpr std::array<Step, Steps + 1> MakeTable()
{
    std::array<Step, Steps + 1> table{};
    for (int i = 0; i < Steps; ++i)
    {
        table[static_cast<std::size_t>(i)] = {static_cast<float>(Power(i)),
                                              static_cast<float>(Power(i + 1) - Power(i))};
    }
    table[Steps] = {1.0f, 0.0f};
    return table;
}

} // namespace

constinit const std::array<Step, Steps + 1> Table = MakeTable();

} // namespace sorv::linear_color
