#pragma once
// Polygon: an immutable polygon with holes, its triangles and its bounds,
// shared by every copy.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"

#include <memory>

namespace sorv {

class Polygon
{
public:
    class PolygonDetail
    {
    public:
        PolygonDetail() = default;
        PolygonDetail(Array<Vec2> outer, Array<Array<Vec2>> holes, Array<uint32> indices, const RectF& bounds);

        // The references point into the detail's own boundaries, so a copy
        // makes its own; moving keeps the boundaries' storage and with it
        // the references.
        PolygonDetail(const PolygonDetail& other);
        PolygonDetail& operator=(const PolygonDetail& other);
        PolygonDetail(PolygonDetail&&) noexcept = default;
        PolygonDetail& operator=(PolygonDetail&&) noexcept = default;

        const Array<Vec2>& outer() const { return m_outer; }
        const Array<Array<Vec2>>& holes() const { return m_holes; }
        // Every vertex, outer first, then each hole in order: the numbering
        // of the indices. Empty when there is no hole.
        const Array<const Vec2*>& vertexReferences() const { return m_vertexReferences; }
        // Triangles as triples of vertex numbers.
        const Array<uint32>& indices() const { return m_indices; }
        const RectF& bounds() const { return m_bounds; }

    private:
        void referenceVertices();

        Array<Vec2> m_outer;
        Array<Array<Vec2>> m_holes;
        Array<const Vec2*> m_vertexReferences;
        Array<uint32> m_indices;
        RectF m_bounds;
    };

    // No vertices, zero bounds.
    Polygon();
    // The arguments are copied into a new detail; nothing is triangulated.
    Polygon(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes, const Array<uint32>& indices,
            const RectF& bounds);

    bool isEmpty() const { return m_detail->outer().empty(); }

    const PolygonDetail& detail() const { return *m_detail; }
    const Array<Vec2>& outer() const { return m_detail->outer(); }
    const Array<Array<Vec2>>& holes() const { return m_detail->holes(); }
    const Array<const Vec2*>& vertexReferences() const { return m_detail->vertexReferences(); }
    const Array<uint32>& indices() const { return m_detail->indices(); }
    const RectF& bounds() const { return m_detail->bounds(); }

    // Fills the triangles in one colour through the engine's 2D renderer;
    // nothing when empty.
    const Polygon& draw(const Color& color) const;

private:
    std::shared_ptr<const PolygonDetail> m_detail;
};

} // namespace sorv
