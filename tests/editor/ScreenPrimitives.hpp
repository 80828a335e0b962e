/*
 * Replays the renderer's recorded commands against the vertices and indices of its open batch and
 * returns the drawn shapes in drawing order. Transform, pixel mode and texture commands only
 * update local state, which the following Draw commands read, so a shape keeps the mode and
 * texture in force when its first triangle was drawn. The bounds and overlap helpers then work on
 * the collected corners.
 */
#pragma once
// What the 2D renderer recorded in its open frame, as primitives in screen
// pixels: each transform applied, neighbouring triangles that share
// vertices joined (a line or a textured rectangle is one primitive of four
// vertices, a triangle one of three). For frames of one batch.

#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace sorv::test {

// The bounds and color() need at least one vertex. ScreenPrimitives() meets this by adding
// vertices right after it opens an entry.
struct ScreenPrimitive
{
    std::vector<Vertex2D> vertices;
    bool textured = false;
    // Stays 0 for an untextured primitive even while a texture is still bound, so comparing two
    // primitives does not depend on a leftover binding.
    uint32 texture = 0;

    float left() const
    {
        return std::min_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    float right() const
    {
        return std::max_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    float top() const
    {
        return std::min_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    }
    float bottom() const
    {
        return std::max_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    }
    float centreX() const { return (left() + right()) / 2; }
    float centreY() const { return (top() + bottom()) / 2; }
    Color color() const { return vertices.front().color; }
    // Touching edges count as meeting: a primitive from x 10 to 20 meets an area whose l is 20.
    bool meets(float l, float t, float r, float b) const
    {
        return right() >= l && left() <= r && bottom() >= t && top() <= b;
    }

    friend bool operator==(const ScreenPrimitive&, const ScreenPrimitive&) = default;
};

inline std::vector<ScreenPrimitive> ScreenPrimitives(const CD3D11Renderer2D& renderer)
{
    const auto vertices = renderer.batch().openBatchVertices();
    const auto indices = renderer.batch().openBatchIndices();
    std::vector<ScreenPrimitive> primitives;
    Mat3x2 transform;
    bool textured = false;
    uint32 texture = 0;
    std::size_t cursor = 0;
    uint32 lastVertex = 0;
    bool any = false;
    int batches = 0;
    for (const Renderer2DCommand& command : renderer.commandList().commands())
    {
        switch (command.kind)
        {
        case Renderer2DCommandKind::UploadBatch:
            // Only the open batch's vertices were fetched above, so draws that belong to an
            // earlier batch could not be resolved.
            if (++batches > 1)
            {
                ADD_FAILURE() << "the frame filled more than one batch";
                return {};
            }
            break;
        case Renderer2DCommandKind::SetTransform:
            transform = {command.floatAt(0), command.floatAt(1), command.floatAt(2),
                         command.floatAt(3), command.floatAt(4), command.floatAt(5)};
            break;
        case Renderer2DCommandKind::SetPixelMode:
            textured = command.payload[0] != static_cast<uint32>(Renderer2DPixelMode::Colour);
            break;
        case Renderer2DCommandKind::SetPSTexture:
            // A binding whose second payload word is not 0 leaves the remembered texture as it
            // was.
            if (command.payload[1] == 0)
            {
                texture = command.payload[0];
            }
            break;
        case Renderer2DCommandKind::Draw:
            // The cursor runs on from one Draw to the next: a Draw of 6 indices reads 0 to 5, and
            // a following Draw of 3 reads 6 to 8.
            for (std::size_t end = cursor + command.payload[0]; cursor < end; cursor += 3)
            {
                const uint32 first = *std::min_element(indices.begin() + cursor, indices.begin() + cursor + 3);
                const uint32 last = *std::max_element(indices.begin() + cursor, indices.begin() + cursor + 3);
                // A triangle opens a new primitive only when its lowest index lies above the
                // highest one seen. With indices 0 1 2 and 2 1 3, the second triangle starts at 1,
                // so it joins the first and adds just vertex 3; a triangle starting at 4 would
                // open the next primitive.
                if (!any || first > lastVertex)
                {
                    primitives.push_back({{}, textured, textured ? texture : 0});
                }
                for (uint32 v = any && first <= lastVertex ? lastVertex + 1 : first; v <= last; ++v)
                {
                    Vertex2D vertex = vertices[v];
                    const Vec2 p = transform.transformPoint({vertex.x, vertex.y});
                    vertex.x = static_cast<float>(p.x);
                    vertex.y = static_cast<float>(p.y);
                    primitives.back().vertices.push_back(vertex);
                }
                lastVertex = std::max(lastVertex, last);
                any = true;
            }
            break;
        default:
            break;
        }
    }
    return primitives;
}

} // namespace sorv::test
