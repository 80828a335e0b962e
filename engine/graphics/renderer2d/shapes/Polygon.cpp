/*
 * Builds the shared, constant detail behind a polygon and keeps its flat table of vertex pointers
 * in step with the boundaries. Constructing, copying and assigning a detail each rebuild that
 * table.
 */
#include "engine/graphics/renderer2d/shapes/Polygon.hpp"

#include <utility>

namespace sorv {

Polygon::PolygonDetail::PolygonDetail(Array<Vec2> outer, Array<Array<Vec2>> holes, Array<uint32> indices,
                                      const RectF& bounds)
    : m_outer(std::move(outer)), m_holes(std::move(holes)), m_indices(std::move(indices)), m_bounds(bounds)
{
    referenceVertices();
}

Polygon::PolygonDetail::PolygonDetail(const PolygonDetail& other)
    : m_outer(other.m_outer), m_holes(other.m_holes), m_indices(other.m_indices), m_bounds(other.m_bounds)
{
    referenceVertices();
}

Polygon::PolygonDetail& Polygon::PolygonDetail::operator=(const PolygonDetail& other)
{
    // Self-assignment changes nothing, so the existing references stay valid.
    if (this != &other)
    {
        m_outer = other.m_outer;
        m_holes = other.m_holes;
        m_indices = other.m_indices;
        m_bounds = other.m_bounds;
        referenceVertices();
    }
    return *this;
}

// Must run after the boundaries are in place, since it stores addresses of their elements; a later
// change to their storage would leave the pointers dangling.
void Polygon::PolygonDetail::referenceVertices()
{
    m_vertexReferences.clear();
    if (m_holes.empty())
    {
        return;
    }
    std::size_t count = m_outer.size();
    for (const Array<Vec2>& hole : m_holes)
    {
        count += hole.size();
    }
    m_vertexReferences.reserve(count);
    for (const Vec2& vertex : m_outer)
    {
        m_vertexReferences.push_back(&vertex);
    }
    // With 4 outer vertices and a first hole of 3, that hole's vertices are numbers 4 to 6 and the
    // next hole starts at 7.
    for (const Array<Vec2>& hole : m_holes)
    {
        for (const Vec2& vertex : hole)
        {
            m_vertexReferences.push_back(&vertex);
        }
    }
}

Polygon::Polygon()
{
    // One empty detail serves every default polygon, so the accessors can dereference m_detail
    // without a null check.
    static const auto empty = std::make_shared<const PolygonDetail>();
    m_detail = empty;
}

Polygon::Polygon(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes, const Array<uint32>& indices,
                 const RectF& bounds)
    : m_detail(std::make_shared<const PolygonDetail>(outer, holes, indices, bounds))
{
}

} // namespace sorv
