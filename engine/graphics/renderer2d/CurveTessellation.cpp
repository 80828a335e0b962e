/*
 * Turns circles, ellipses, pies and arcs into vertices and triangle indices, written straight into
 * a span the caller has already sized. Each writer steps an angle, places points with OnEllipse
 * and adds the span's baseVertex to its indices. Fans and rings wrap their last segment onto the
 * first vertices, while pies and arcs stay open and have one segment fewer than steps.
 */
#include "engine/graphics/renderer2d/CurveTessellation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorv::CurveTessellation {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;

// The sine is subtracted because y grows downwards on the target: an angle of Pi / 2 gives the
// topmost point, center.y - radiusY.
Vertex2D OnEllipse(Float2 center, float radiusX, float radiusY, float angle, Color color)
{
    return {center.x + radiusX * std::cos(angle), center.y - radiusY * std::sin(angle), 0.0f, 0.0f, color};
}

// Math angle of step i of n over a pie's or arc's sweep: from start + sweep
// (clockwise from 12 o'clock) back to start.
float SweepStepAngle(float startAngle, float sweepAngle, uint32 i, uint32 n)
{
    // Both ends of the sweep are included, hence n - 1, and n must be at least 2. With start 0,
    // sweep Pi / 2 and n = 3 the angles are 0, Pi / 4 and Pi / 2, from 3 o'clock back to 12.
    return Pi / 2.0f - startAngle - sweepAngle + static_cast<float>(i) * sweepAngle / static_cast<float>(n - 1);
}

// Two triangles between inner/outer pairs a and b: (a, a + 1, b), (b, a + 1, b + 1).
void WriteBandSegment(uint32* indices, uint32 base, uint32 a, uint32 b)
{
    // With base 10, a = 0 and b = 2 this gives 10, 11, 12 and 12, 11, 13.
    indices[0] = base + a;
    indices[1] = base + a + 1;
    indices[2] = base + b;
    indices[3] = base + b;
    indices[4] = base + a + 1;
    indices[5] = base + b + 1;
}

// Sweeps beyond a full turn either way draw one full turn.
float ClampedSweep(float sweepAngle)
{
    return std::clamp(sweepAngle, -TwoPi, TwoPi);
}

} // namespace

void WriteEllipseFan(const MeshSpan2D& mesh, uint32 segments, Float2 center, float radiusX, float radiusY, Color color)
{
    mesh.vertices[0] = {center.x, center.y, 0.0f, 0.0f, color};
    for (uint32 i = 0; i < segments; ++i)
    {
        // Divided by segments, not segments - 1: the last vertex stops one step short of the first
        // and does not repeat it.
        const float angle = static_cast<float>(i) * TwoPi / static_cast<float>(segments);
        mesh.vertices[i + 1] = OnEllipse(center, radiusX, radiusY, angle, color);
        mesh.indices[3 * i] = mesh.baseVertex + i + 1;
        mesh.indices[3 * i + 1] = mesh.baseVertex;
        // The modulo closes the fan: with 4 segments, i = 3 gives vertex 1 again, never the centre
        // at 0.
        mesh.indices[3 * i + 2] = mesh.baseVertex + (i + 1) % segments + 1;
    }
}

// Pair j lies at vertices 2j (inner) and 2j + 1 (outer). With 4 segments the last band runs from
// pair 6 to 8 % 8 = 0.
void WriteEllipseRing(const MeshSpan2D& mesh, uint32 segments, Float2 center, float radiusX, float radiusY,
                      float thickness, Color color)
{
    for (uint32 j = 0; j < segments; ++j)
    {
        const float angle = static_cast<float>(j) * TwoPi / static_cast<float>(segments);
        mesh.vertices[2 * j] = OnEllipse(center, radiusX, radiusY, angle, color);
        mesh.vertices[2 * j + 1] = OnEllipse(center, radiusX + thickness, radiusY + thickness, angle, color);
        // The last segment closes the ring on the first pair.
        WriteBandSegment(&mesh.indices[6 * j], mesh.baseVertex, 2 * j, (2 * j + 2) % (2 * segments));
    }
}

void WritePie(const MeshSpan2D& mesh, uint32 rimVertices, Float2 center, float radius, float startAngle,
              float sweepAngle, Color color)
{
    // Clamped before the angles are derived, so a sweep of 7 radians is spread over 2 Pi.
    const float sweep = ClampedSweep(sweepAngle);
    mesh.vertices[0] = {center.x, center.y, 0.0f, 0.0f, color};
    for (uint32 i = 0; i < rimVertices; ++i)
    {
        mesh.vertices[i + 1] =
            OnEllipse(center, radius, radius, SweepStepAngle(startAngle, sweep, i, rimVertices), color);
    }
    // 5 rim vertices make 4 triangles, matching PieSize.
    for (uint32 i = 0; i + 1 < rimVertices; ++i)
    {
        mesh.indices[3 * i] = mesh.baseVertex + i + 1;
        mesh.indices[3 * i + 1] = mesh.baseVertex;
        mesh.indices[3 * i + 2] = mesh.baseVertex + i + 2;
    }
}

void WriteArc(const MeshSpan2D& mesh, uint32 steps, Float2 center, float radius, float startAngle, float sweepAngle,
              float thickness, Color color)
{
    const float sweep = ClampedSweep(sweepAngle);
    for (uint32 i = 0; i < steps; ++i)
    {
        const float angle = SweepStepAngle(startAngle, sweep, i, steps);
        mesh.vertices[2 * i] = OnEllipse(center, radius, radius, angle, color);
        mesh.vertices[2 * i + 1] = OnEllipse(center, radius + thickness, radius + thickness, angle, color);
    }
    // The last pair has no successor, so 11 steps give 10 bands and 60 indices. A full turn ends
    // on the first pair's position with vertices of its own.
    for (uint32 i = 0; i + 1 < steps; ++i)
    {
        WriteBandSegment(&mesh.indices[6 * i], mesh.baseVertex, 2 * i, 2 * i + 2);
    }
}

} // namespace sorv::CurveTessellation
