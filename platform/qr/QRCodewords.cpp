#include "platform/qr/QRCodewords.hpp"

#include <algorithm>
#include <cstddef>

namespace sorv::platform::qr {

namespace {

// The error-correction codewords of each block and the number of blocks, by
// level (L, M, Q, H) and version.
constexpr int EccPerBlock[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int BlockCount[4][41] = {
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

bool ValidVersion(int version)
{
    return version >= 1 && version <= 40;
}

// The tables' row for the format word's level bits (0 M, 1 L, 2 H, 3 Q).
int TableLevel(int formatLevel)
{
    static constexpr int rows[4] = {1, 0, 3, 2};
    return formatLevel >= 0 && formatLevel <= 3 ? rows[formatLevel] : -1;
}

int Side(int version)
{
    return 17 + 4 * version;
}

// Finders with their separators and the format words, timing patterns,
// alignment patterns, version words.
std::vector<bool> FunctionModules(int version)
{
    const int n = Side(version);
    std::vector<bool> function(static_cast<std::size_t>(n * n), false);
    const auto mark = [&](int top, int left, int height, int width)
    {
        for (int r = std::max(top, 0); r < std::min(top + height, n); ++r)
        {
            for (int c = std::max(left, 0); c < std::min(left + width, n); ++c)
            {
                function[static_cast<std::size_t>(r * n + c)] = true;
            }
        }
    };
    mark(0, 0, 9, 9);
    mark(0, n - 8, 9, 8);
    mark(n - 8, 0, 8, 9);
    mark(6, 0, 1, n);
    mark(0, 6, n, 1);
    const std::vector<int> centres = QRAlignmentCentres(version);
    for (const int row : centres)
    {
        for (const int column : centres)
        {
            const bool underFinder = (row == 6 && column == 6) || (row == 6 && column == centres.back()) ||
                                     (row == centres.back() && column == 6);
            if (!underFinder)
            {
                mark(row - 2, column - 2, 5, 5);
            }
        }
    }
    if (version >= 7)
    {
        mark(0, n - 11, 6, 3);
        mark(n - 11, 0, 3, 6);
    }
    return function;
}

} // namespace

std::vector<int> QRAlignmentCentres(int version)
{
    if (version < 2)
    {
        return {};
    }
    const int count = version / 7 + 2;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> centres(static_cast<std::size_t>(count));
    centres[0] = 6;
    for (int i = count - 1, position = version * 4 + 10; i >= 1; --i, position -= step)
    {
        centres[static_cast<std::size_t>(i)] = position;
    }
    return centres;
}

std::vector<int> QRCodewordModules(int version)
{
    if (!ValidVersion(version))
    {
        return {};
    }
    const int n = Side(version);
    const std::vector<bool> function = FunctionModules(version);
    std::vector<int> modules;
    modules.reserve(static_cast<std::size_t>(n * n));
    for (int right = n - 1; right >= 1; right -= 2)
    {
        if (right == 6)
        {
            // The vertical timing pattern takes a column of its own.
            right = 5;
        }
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < n; ++step)
        {
            const int row = upward ? n - 1 - step : step;
            for (int column : {right, right - 1})
            {
                if (!function[static_cast<std::size_t>(row * n + column)])
                {
                    modules.push_back(row * n + column);
                }
            }
        }
    }
    return modules;
}

int QRDataCodewordCount(int version, int formatLevel)
{
    const int level = TableLevel(formatLevel);
    if (!ValidVersion(version) || level < 0)
    {
        return 0;
    }
    const int total = static_cast<int>(QRCodewordModules(version).size()) / 8;
    return total - EccPerBlock[level][version] * BlockCount[level][version];
}

std::vector<std::uint8_t> QRDeinterleaveData(std::span<const std::uint8_t> placed, int version, int formatLevel)
{
    const int level = TableLevel(formatLevel);
    if (!ValidVersion(version) || level < 0)
    {
        return {};
    }
    const int dataCount = QRDataCodewordCount(version, formatLevel);
    if (placed.size() < static_cast<std::size_t>(dataCount))
    {
        return {};
    }
    // The last blocks hold one data codeword more than the first.
    const int blocks = BlockCount[level][version];
    const int shortLength = dataCount / blocks;
    const int longBlocks = dataCount % blocks;
    const int shortBlocks = blocks - longBlocks;
    std::vector<int> blockStart(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b)
    {
        blockStart[static_cast<std::size_t>(b)] = b * shortLength + std::max(0, b - shortBlocks);
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(dataCount));
    std::size_t next = 0;
    for (int i = 0; i <= shortLength; ++i)
    {
        for (int b = 0; b < blocks; ++b)
        {
            if (i < shortLength || b >= shortBlocks)
            {
                data[static_cast<std::size_t>(blockStart[static_cast<std::size_t>(b)] + i)] = placed[next++];
            }
        }
    }
    return data;
}

} // namespace sorv::platform::qr
