#include "engine/graphics/renderer2d/LineStringPath.hpp"

#include <cmath>
#include <optional>

namespace sorv::LineStringPath {

namespace {

// Corners whose two neighbours lie closer together than this (the cosine
// of the angle between them, seen from the corner) get an extra join point.
constexpr double SharpCornerCosine = 0.55;
// Where a corner turns straight back there is no bisector to follow.
constexpr double TurnBackOffset = 0.001;

// Join geometry is worked out in double precision and stored as floats.
struct Dir
{
    double x = 0.0;
    double y = 0.0;
};

Dir Between(const Float2& from, const Float2& to)
{
    return {double(to.x) - from.x, double(to.y) - from.y};
}

double Dot(const Dir& a, const Dir& b)
{
    return a.x * b.x + a.y * b.y;
}

Dir LeftNormal(const Dir& d)
{
    return {-d.y, d.x};
}

// Nothing for a vector too short (or too large) to have a direction.
std::optional<Dir> Unit(const Dir& d)
{
    const double length = std::hypot(d.x, d.y);
    if (!(length > 1e-9) || !std::isfinite(length))
    {
        return std::nullopt;
    }
    return Dir{d.x / length, d.y / length};
}

Dir UnitOrZero(const Dir& d)
{
    return Unit(d).value_or(Dir{});
}

Float2 Moved(const Float2& p, const Dir& d, double distance)
{
    return {static_cast<float>(p.x + d.x * distance), static_cast<float>(p.y + d.y * distance)};
}

float SquaredDistance(const Float2& a, const Float2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The extra point of a sharp corner, on the side the string goes on to
// (side +1) or comes from (side -1); nothing when the corner is not sharp.
std::optional<Float2> ExtraPoint(const Float2& previous, const Float2& corner, const Float2& next, double offset,
                                 double side)
{
    const Dir toPrevious = UnitOrZero(Between(corner, previous));
    const Dir toNext = UnitOrZero(Between(corner, next));
    if (!(Dot(toPrevious, toNext) > SharpCornerCosine))
    {
        return std::nullopt;
    }
    const Dir in = UnitOrZero(Between(previous, corner));
    const Dir out = toNext;
    const std::optional<Dir> bisector = Unit({in.x + out.x, in.y + out.y});
    if (!bisector)
    {
        return Moved(corner, LeftNormal(in), side * TurnBackOffset);
    }
    const double towardsNext = Dot(Between(corner, next), *bisector) >= 0.0 ? 1.0 : -1.0;
    return Moved(corner, *bisector, side * towardsNext * offset);
}

} // namespace

Array<Float2> Cleaned(const Vec2* points, uint32 count, float minSquaredDistance, bool closed)
{
    Array<Float2> kept;
    if (points == nullptr)
    {
        return kept;
    }
    for (uint32 i = 0; i < count; ++i)
    {
        const Float2 p = Float2::Of(points[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            continue;
        }
        if (kept.empty() || SquaredDistance(p, kept.back()) >= minSquaredDistance)
        {
            kept.push_back(p);
        }
    }
    if (closed && kept.size() >= 2 && SquaredDistance(kept.back(), kept.front()) <= minSquaredDistance)
    {
        kept.pop_back();
    }
    return kept;
}

Array<Float2> JoinPoints(const Array<Float2>& cleaned, float cornerOffset, bool closed)
{
    const std::size_t n = cleaned.size();
    Array<Float2> joins;
    if (n < 2)
    {
        return joins;
    }
    joins.reserve(2 * n);
    joins.push_back(cleaned[0]);
    const std::size_t lastCorner = closed ? n - 1 : n - 2;
    for (std::size_t j = 1; j <= lastCorner; ++j)
    {
        joins.push_back(cleaned[j]);
        const Float2& next = cleaned[(j + 1) % n];
        if (const auto extra = ExtraPoint(cleaned[j - 1], cleaned[j], next, cornerOffset, 1.0))
        {
            joins.push_back(*extra);
        }
    }
    if (!closed)
    {
        joins.push_back(cleaned[n - 1]);
    }
    else if (const auto extra = ExtraPoint(cleaned[n - 1], cleaned[0], cleaned[1], cornerOffset, -1.0))
    {
        // The string reaches its first corner last: the extra point comes
        // before it.
        joins.push_back(*extra);
    }
    return joins;
}

void WriteVertices(const Array<Float2>& joins, float halfThickness, bool closed, const Float2& offset,
                   const Color& color, Vertex2D* out)
{
    const std::size_t count = joins.size();
    const double h = halfThickness;
    for (std::size_t k = 0; k < count; ++k)
    {
        const Float2& p = joins[k];
        Dir across;
        double length = h;
        if (!closed && (k == 0 || k + 1 == count))
        {
            const Dir segment = k == 0 ? Between(joins[0], joins[1]) : Between(joins[count - 2], joins[count - 1]);
            across = LeftNormal(UnitOrZero(segment));
        }
        else
        {
            const Float2& previous = joins[(k + count - 1) % count];
            const Float2& next = joins[(k + 1) % count];
            const Dir in = UnitOrZero(Between(previous, p));
            const Dir out = UnitOrZero(Between(p, next));
            across = LeftNormal(in);
            // The mitre: along the normal of the bisector, long enough that
            // the band keeps its width on both segments. A join without a
            // usable bisector takes the incoming segment's normal.
            if (const auto bisector = Unit({in.x + out.x, in.y + out.y}))
            {
                const Dir mitre = LeftNormal(*bisector);
                const double cosine = Dot(mitre, across);
                if (cosine > 1e-6)
                {
                    across = mitre;
                    length = h / cosine;
                }
            }
        }
        const Float2 moved{p.x + offset.x, p.y + offset.y};
        const Float2 right = Moved(moved, across, -length);
        const Float2 left = Moved(moved, across, length);
        out[2 * k] = Vertex2D{right.x, right.y, 0.0f, 0.0f, color};
        out[2 * k + 1] = Vertex2D{left.x, left.y, 0.0f, 0.0f, color};
    }
}

uint32 IndexCount(uint32 joinCount, bool closed)
{
    if (joinCount < 2)
    {
        return 0;
    }
    return 6 * (closed ? joinCount : joinCount - 1);
}

void WriteIndices(uint32 joinCount, bool closed, uint32 baseVertex, uint32* out)
{
    if (joinCount < 2)
    {
        return;
    }
    const uint32 segments = closed ? joinCount : joinCount - 1;
    const uint32 c = 2 * joinCount;
    for (uint32 s = 0; s < segments; ++s)
    {
        const uint32 q = 2 * s + 1;
        const uint32 corners[6] = {q - 1, q, q + 1, q + 1, q, q + 2};
        for (uint32 i = 0; i < 6; ++i)
        {
            *out++ = baseVertex + corners[i] % c;
        }
    }
}

} // namespace sorv::LineStringPath
