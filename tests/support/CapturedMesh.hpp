#pragma once
// The triangles a 2D renderer recorded in its open frame, read back from
// its batch for geometry checks: indices in range, covered area, extent.

#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sorv::test {

struct MeshExtent
{
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
};

struct CapturedMesh
{
    std::vector<Vertex2D> vertices;
    std::vector<uint32> indices;

    // The frame's data, which lies in one batch while it holds fewer than
    // 65,536 vertices: the indices then number the vertices from the start.
    static CapturedMesh Of(const CD3D11Renderer2D& renderer)
    {
        const auto& batch = renderer.batch();
        const auto vertices = batch.openBatchVertices();
        const auto indices = batch.openBatchIndices();
        return {{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}};
    }

    bool indicesInRange() const
    {
        return std::all_of(indices.begin(), indices.end(), [this](uint32 i) { return i < vertices.size(); });
    }

    // The summed area of the triangles: overlapping triangles count twice,
    // so a tessellation that folds over itself exceeds its shape's area.
    double area() const
    {
        double sum = 0.0;
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const Vertex2D& a = vertices.at(indices[t]);
            const Vertex2D& b = vertices.at(indices[t + 1]);
            const Vertex2D& c = vertices.at(indices[t + 2]);
            sum +=
                std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2.0;
        }
        return sum;
    }

    MeshExtent extent() const
    {
        MeshExtent e;
        for (const Vertex2D& v : vertices)
        {
            e.left = std::min(e.left, v.x);
            e.top = std::min(e.top, v.y);
            e.right = std::max(e.right, v.x);
            e.bottom = std::max(e.bottom, v.y);
        }
        return e;
    }
};

} // namespace sorv::test
