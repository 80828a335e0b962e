#pragma once
// One frame of the 2D renderer as the device received it, for tests on the
// recording back end: the commands recorded, then the vertices and indices
// that the flush uploaded. Meant for a frame of one batch.

#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "tests/support/CapturedMesh.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sorv::test {

struct CapturedFrame
{
    std::vector<Renderer2DCommand> commands;
    std::vector<Vertex2D> vertices;
    std::vector<uint32> indices;

    // The recorded draws' index counts, after the frame's state prefix.
    std::vector<uint32> drawCounts() const
    {
        std::vector<uint32> counts;
        for (const Renderer2DCommand& command : commands)
        {
            if (command.kind == Renderer2DCommandKind::Draw)
            {
                counts.push_back(command.payload[0]);
            }
        }
        return counts;
    }

    // The summed area of the indexed triangles.
    double area() const { return CapturedMesh{vertices, indices}.area(); }

    bool indicesBelowVertexCount() const { return CapturedMesh{vertices, indices}.indicesInRange(); }
};

// Flushes the frame and reads its data back from where the first draw
// call of the replay found it (the ring buffers run on across frames).
inline CapturedFrame CaptureFrame(CD3D11Renderer2D& renderer, platform::gpu::Recorder& recorder)
{
    CapturedFrame frame;
    frame.commands = renderer.commandList().commands();
    frame.vertices.resize(renderer.batch().vertexCount());
    frame.indices.resize(renderer.batch().indexCount());
    recorder.clear();
    renderer.flush();
    const auto draws = recorder.calls(platform::gpu::Call::DrawIndexed);
    if (draws.empty())
    {
        EXPECT_TRUE(frame.vertices.empty()) << "vertices written without a draw";
        frame.vertices.clear();
        frame.indices.clear();
        return frame;
    }
    const auto startIndex = static_cast<std::size_t>(draws.front().values.at(1));
    const auto baseVertex = static_cast<std::size_t>(draws.front().values.at(2));
    const auto vertexMemory = platform::gpu::RecordedMemory(*renderer.batch().vertexBuffer());
    const auto indexMemory = platform::gpu::RecordedMemory(*renderer.batch().indexBuffer());
    std::memcpy(frame.vertices.data(), vertexMemory.data() + baseVertex * sizeof(Vertex2D),
                frame.vertices.size() * sizeof(Vertex2D));
    std::memcpy(frame.indices.data(), indexMemory.data() + startIndex * sizeof(uint32),
                frame.indices.size() * sizeof(uint32));
    return frame;
}

} // namespace sorv::test
