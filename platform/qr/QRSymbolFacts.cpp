#include "platform/qr/QRSymbolFacts.hpp"

#include "platform/qr/QRCodewords.hpp"
#include "platform/qr/QRSegments.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace sorv::platform::qr {

namespace {

constexpr int MaxVersion = 40;
// A size is taken only when this share of its finder and timing modules
// look as they must.
constexpr double SizeFitNeeded = 0.9;
// How many of the best-fitting sizes have their corners refined.
constexpr int SizesRefined = 3;
constexpr int RefineSteps = 4;
// The format word corrects up to three bit errors.
constexpr int FormatDistanceLimit = 3;
constexpr std::uint8_t DarkBelow = 128;

// The projective map of the unit square onto the corners: (0, 0) top-left,
// (0, 1) bottom-left, (1, 1) bottom-right, (1, 0) top-right.
class SquareToQuad
{
public:
    static std::optional<SquareToQuad> Make(const std::array<QRCorner, 4>& c)
    {
        // Unit square corners in the order (0,0), (1,0), (1,1), (0,1).
        const QRCorner p0 = c[0], p1 = c[3], p2 = c[2], p3 = c[1];
        const double sx = p0.x - p1.x + p2.x - p3.x;
        const double sy = p0.y - p1.y + p2.y - p3.y;
        const double dx1 = p1.x - p2.x, dx2 = p3.x - p2.x;
        const double dy1 = p1.y - p2.y, dy2 = p3.y - p2.y;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (!std::isfinite(den) || std::abs(den) < 1e-9)
        {
            return std::nullopt;
        }
        SquareToQuad m;
        m.g = (sx * dy2 - dx2 * sy) / den;
        m.h = (dx1 * sy - sx * dy1) / den;
        m.a = p1.x - p0.x + m.g * p1.x;
        m.b = p3.x - p0.x + m.h * p3.x;
        m.c = p0.x;
        m.d = p1.y - p0.y + m.g * p1.y;
        m.e = p3.y - p0.y + m.h * p3.y;
        m.f = p0.y;
        const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f, m.g, m.h};
        for (const double v : values)
        {
            if (!std::isfinite(v))
            {
                return std::nullopt;
            }
        }
        return m;
    }

    // u across, v down.
    QRCorner map(double u, double v) const
    {
        const double w = g * u + h * v + 1.0;
        return {(a * u + b * v + c) / w, (d * u + e * v + f) / w};
    }

private:
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
};

class ModuleGrid
{
public:
    ModuleGrid(const std::uint8_t* grey, int width, int height, SquareToQuad map, int size)
        : m_grey(grey), m_width(width), m_height(height), m_map(map), m_size(size)
    {
    }

    int size() const { return m_size; }

    // Whether the module's centre is dark; outside the picture counts as
    // light, as a quiet zone would be.
    bool dark(int row, int column) const
    {
        const QRCorner at = m_map.map((column + 0.5) / m_size, (row + 0.5) / m_size);
        if (!(at.x >= 0.0 && at.y >= 0.0 && at.x < m_width && at.y < m_height))
        {
            return false;
        }
        return m_grey[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(m_width) +
                      static_cast<std::size_t>(at.x)] < DarkBelow;
    }

private:
    const std::uint8_t* m_grey;
    int m_width;
    int m_height;
    SquareToQuad m_map;
    int m_size;
};

bool FinderDark(int row, int column)
{
    const int ring = std::max(std::abs(row - 3), std::abs(column - 3));
    return ring != 2;
}

// The share of finder, timing and alignment modules that look as they
// must.
double PatternFit(const ModuleGrid& grid, int version)
{
    const int n = grid.size();
    int matches = 0;
    int total = 0;
    const auto expect = [&](int row, int column, bool dark)
    {
        matches += grid.dark(row, column) == dark ? 1 : 0;
        ++total;
    };
    for (int r = 0; r < 7; ++r)
    {
        for (int c = 0; c < 7; ++c)
        {
            expect(r, c, FinderDark(r, c));
            expect(r, n - 7 + c, FinderDark(r, c));
            expect(n - 7 + r, c, FinderDark(r, c));
        }
    }
    for (int i = 8; i < n - 8; ++i)
    {
        expect(6, i, i % 2 == 0);
        expect(i, 6, i % 2 == 0);
    }
    const std::vector<int> centres = QRAlignmentCentres(version);
    for (const int row : centres)
    {
        for (const int column : centres)
        {
            const bool underFinder = (row == 6 && column == 6) || (row == 6 && column == centres.back()) ||
                                     (row == centres.back() && column == 6);
            if (underFinder)
            {
                continue;
            }
            for (int dr = -2; dr <= 2; ++dr)
            {
                for (int dc = -2; dc <= 2; ++dc)
                {
                    expect(row + dr, column + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
                }
            }
        }
    }
    return static_cast<double>(matches) / total;
}

double FitAt(const std::uint8_t* grey, int width, int height, const std::array<QRCorner, 4>& corners, int version)
{
    const std::optional<SquareToQuad> map = SquareToQuad::Make(corners);
    return map ? PatternFit(ModuleGrid(grey, width, height, *map, 17 + 4 * version), version) : 0.0;
}

// Moves each corner by up to a module, in quarters, where the patterns fit
// better: the scanner's corners can be a pixel off, which is a whole module
// of a small picture and shifts the far modules of a large symbol by one.
double RefineCorners(const std::uint8_t* grey, int width, int height, std::array<QRCorner, 4>& corners, int version,
                     double fit)
{
    const double side = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
    const double step = side / (17 + 4 * version) / 4;
    for (int round = 0; round < 2; ++round)
    {
        for (QRCorner& corner : corners)
        {
            const QRCorner start = corner;
            QRCorner best = start;
            // The positions that fit best form a patch; its middle keeps the
            // modules far from every pattern inside their pixels.
            QRCorner tiedSum = start;
            int tied = 1;
            for (int dy = -RefineSteps; dy <= RefineSteps; ++dy)
            {
                for (int dx = -RefineSteps; dx <= RefineSteps; ++dx)
                {
                    corner = {start.x + dx * step, start.y + dy * step};
                    const double tried = FitAt(grey, width, height, corners, version);
                    if (tried > fit)
                    {
                        fit = tried;
                        best = corner;
                        tiedSum = corner;
                        tied = 1;
                    }
                    else if (tried == fit)
                    {
                        tiedSum = {tiedSum.x + corner.x, tiedSum.y + corner.y};
                        ++tied;
                    }
                }
            }
            corner = {tiedSum.x / tied, tiedSum.y / tied};
            if (FitAt(grey, width, height, corners, version) < fit)
            {
                corner = best;
            }
        }
    }
    return fit;
}

int BCHFormatWord(int data)
{
    int remainder = data;
    for (int i = 0; i < 10; ++i)
    {
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    }
    return ((data << 10) | (remainder & 0x3FF)) ^ 0x5412;
}

// The format data (level bits and mask) of the valid word nearest to
// either copy; none when every one is too far.
std::optional<int> ReadFormat(const ModuleGrid& grid)
{
    const int n = grid.size();
    int first = 0;
    int second = 0;
    const auto bit = [&](int& word, int index, int row, int column)
    { word |= (grid.dark(row, column) ? 1 : 0) << index; };
    for (int i = 0; i <= 5; ++i)
    {
        bit(first, i, i, 8);
    }
    bit(first, 6, 7, 8);
    bit(first, 7, 8, 8);
    bit(first, 8, 8, 7);
    for (int i = 9; i < 15; ++i)
    {
        bit(first, i, 8, 14 - i);
    }
    for (int i = 0; i < 8; ++i)
    {
        bit(second, i, 8, n - 1 - i);
    }
    for (int i = 8; i < 15; ++i)
    {
        bit(second, i, n - 15 + i, 8);
    }
    int best = -1;
    int bestDistance = FormatDistanceLimit + 1;
    for (int data = 0; data < 32; ++data)
    {
        const int word = BCHFormatWord(data);
        const int distance = std::min(std::popcount(static_cast<unsigned>(word ^ first)),
                                      std::popcount(static_cast<unsigned>(word ^ second)));
        if (distance < bestDistance)
        {
            best = data;
            bestDistance = distance;
        }
    }
    return best < 0 ? std::nullopt : std::optional<int>(best);
}

bool Masked(int mask, int i, int j)
{
    switch (mask)
    {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The first four data bits, unmasked, as a mode.
int FirstSegmentMode(const ModuleGrid& grid, int mask)
{
    const int n = grid.size();
    // The first codeword starts in the bottom-right corner, going up the
    // rightmost column pair, right module first.
    const int cells[4][2] = {{n - 1, n - 1}, {n - 1, n - 2}, {n - 2, n - 1}, {n - 2, n - 2}};
    int indicator = 0;
    for (const auto& cell : cells)
    {
        indicator = (indicator << 1) | (grid.dark(cell[0], cell[1]) != Masked(mask, cell[0], cell[1]) ? 1 : 0);
    }
    switch (indicator)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return 4;
    }
}

// The highest mode of the segments the data codewords hold, when they give
// back the scanner's bytes; none when they do not (a module misread, or a
// header this walk does not know).
std::optional<int> SegmentsMode(const ModuleGrid& grid, int version, int format, std::string_view payload)
{
    const int n = grid.size();
    const int mask = format & 7;
    const std::vector<int> modules = QRCodewordModules(version);
    std::vector<std::uint8_t> placed(modules.size() / 8, 0);
    for (std::size_t i = 0; i < placed.size() * 8; ++i)
    {
        const int row = modules[i] / n;
        const int column = modules[i] % n;
        if (grid.dark(row, column) != Masked(mask, row, column))
        {
            placed[i / 8] = static_cast<std::uint8_t>(placed[i / 8] | (0x80u >> (i % 8)));
        }
    }
    const QRSegmentWalk walk = WalkQRSegments(QRDeinterleaveData(placed, version, format >> 3), version);
    if (!walk.complete || walk.highestMode < 0 || walk.bytes != payload)
    {
        return std::nullopt;
    }
    return walk.highestMode;
}

} // namespace

QRSymbolFacts ReadQRSymbolFacts(const std::uint8_t* grey, int width, int height, const std::array<QRCorner, 4>& corners,
                                std::string_view payload)
{
    QRSymbolFacts facts;
    if (grey == nullptr || width < 1 || height < 1)
    {
        return facts;
    }
    // The sizes whose patterns fit best as the corners stand are tried with
    // the corners moved to fit each; the best fit after that wins.
    std::vector<std::pair<double, int>> candidates;
    for (int candidate = 1; candidate <= MaxVersion; ++candidate)
    {
        candidates.emplace_back(FitAt(grey, width, height, corners, candidate), candidate);
    }
    std::partial_sort(candidates.begin(), candidates.begin() + SizesRefined, candidates.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    double bestFit = SizeFitNeeded;
    int version = 0;
    std::array<QRCorner, 4> refined = corners;
    for (int i = 0; i < SizesRefined; ++i)
    {
        std::array<QRCorner, 4> moved = corners;
        const double fit = RefineCorners(grey, width, height, moved, candidates[i].second, candidates[i].first);
        if (fit > bestFit || (fit == bestFit && version == 0))
        {
            bestFit = fit;
            version = candidates[i].second;
            refined = moved;
        }
    }
    if (version == 0)
    {
        return facts;
    }
    facts.version = version;
    const ModuleGrid grid(grey, width, height, *SquareToQuad::Make(refined), 17 + 4 * version);
    const std::optional<int> format = ReadFormat(grid);
    if (!format)
    {
        return facts;
    }
    facts.level = *format >> 3;
    facts.mode = SegmentsMode(grid, version, *format, payload).value_or(FirstSegmentMode(grid, *format & 7));
    return facts;
}

} // namespace sorv::platform::qr
