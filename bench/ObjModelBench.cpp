// A generated OBJ of 1,002,528 triangles with texcoords and normals (a grid
// of 708 x 708 quads, about 103 MB), read through the engine's files and
// built into MeshData, beside tinyobj::LoadObj of the same file alone, by
// turns within each iteration, the side going first alternating. The
// counter time_ratio is ours over the parser's.
#include "bench/ByTurnsTally.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/render3d/ObjFile.hpp"
#include "engine/render3d/ObjMeshBuilder.hpp"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Quads = 708;

class ObjFile
{
public:
    // Positions, texcoords and normals are written in the same row order, one per grid point, so a
    // single index serves all three in a face. The stream is local and closes when the constructor
    // ends, so the file is complete before anyone reads it.
    ObjFile() : m_path(std::filesystem::temp_directory_path() / "sorv-bench-grid.obj")
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        // snprintf returns the full length even when it truncates, so a line must fit for write to
        // stay inside the buffer. The longest face line, nine six-digit indices, takes 65
        // characters.
        char line[96];
        const int side = Quads + 1;
        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                out.write(line, std::snprintf(line, sizeof(line), "v %.6f %.6f %.6f\n", x * 0.01, y * 0.01,
                                              0.001 * ((x * 7 + y * 3) % 17)));
            }
        }
        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                out.write(line,
                          std::snprintf(line, sizeof(line), "vt %.6f %.6f\n", double(x) / Quads, double(y) / Quads));
            }
        }
        for (int i = 0; i < side * side; ++i)
        {
            out.write(line,
                      std::snprintf(line, sizeof(line), "vn %.6f %.6f %.6f\n", 0.01 * (i % 13), 0.01 * (i % 7), 0.99));
        }
        out << "o grid\n";
        for (int y = 0; y < Quads; ++y)
        {
            for (int x = 0; x < Quads; ++x)
            {
                // OBJ indices start at 1 and a row holds 709 points. The quad at x = 0, y = 1 has
                // a = 710, b = 711, c = 1419 and d = 1420.
                const int a = y * side + x + 1;
                const int b = a + 1;
                const int c = a + side;
                const int d = c + 1;
                out.write(line, std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c,
                                              c, c));
                // The second triangle shares the edge between b and c and runs c, b, d, so both
                // halves wind the same way.
                out.write(line, std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", c, c, c, b, b, b, d,
                                              d, d));
            }
        }
    }
    ~ObjFile()
    {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The file is written on the first call and removed when the static is destroyed at program exit.
const ObjFile& Grid()
{
    static const ObjFile file;
    return file;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Returns the index count summed over the shapes, for the caller to compare. The content and each
// mesh are destroyed before it returns, so freeing them counts in the time. The callback can
// answer with nothing because the grid names no materials.
std::size_t ReadAsMeshData(const std::filesystem::path& path)
{
    sorv::BinaryReader reader(sorv::FromUTF8(path.string()));
    const sorv::ObjContent content = sorv::ParseObj(reader, [](const std::string&) { return std::nullopt; });
    std::size_t indices = 0;
    for (const sorv::ObjShape& shape : content.shapes)
    {
        indices += sorv::BuildObjShapeMesh(content.attributes, shape).mesh.indices.size();
    }
    return indices;
}

std::size_t ParseAlone(const std::filesystem::path& path)
{
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    // The last two arguments ask for triangulated faces and for no default vertex colours to be
    // filled in.
    tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, path.c_str(), nullptr, true, false);
    // The grid has a single "o" line, so the first shape holds all the triangles.
    return shapes.empty() ? 0 : shapes[0].mesh.indices.size();
}

void ObjToMeshDataBesideTheParserAlone(benchmark::State& state)
{
    const std::filesystem::path& path = Grid().path();
    sorv::bench::ByTurnsTally tally;
    // Which side goes first alternates from one run to the next, so that
    // neither always meets the other's freed memory.
    static bool oursFirst = true;
    for (auto _ : state)
    {
        std::size_t built = 0;
        std::size_t parsed = 0;
        double oursNow = 0;
        double referenceNow = 0;
        // The two lambdas time their side alone and leave the result outside, so they can run in
        // either order.
        const auto runOurs = [&]
        {
            const Clock::time_point start = Clock::now();
            built = ReadAsMeshData(path);
            oursNow = Seconds(start);
        };
        const auto runReference = [&]
        {
            const Clock::time_point start = Clock::now();
            parsed = ParseAlone(path);
            referenceNow = Seconds(start);
        };
        if (oursFirst)
        {
            runOurs();
            runReference();
        }
        else
        {
            runReference();
            runOurs();
        }
        // Each repetition has one iteration, so the flag must outlive the call for the order to
        // alternate: over seven repetitions each side leads three or four times.
        oursFirst = !oursFirst;
        // Comparing the sides is not enough, since both could fail alike; the count must also be
        // 708 x 708 x 6 = 3,007,584 indices.
        if (built != parsed || built != std::size_t{Quads} * Quads * 6)
        {
            state.SkipWithError("the two sides read different triangles");
            return;
        }
        tally.add(state, oursNow, referenceNow);
    }
    tally.report(state, "ours_ms", "tinyobj_ms");
    state.counters["time_ratio"] = tally.oursOverReference();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
// With manual time, the figure reported is the one handed over for the iteration, not the wall
// time of the loop body, which holds both sides.
BENCHMARK(ObjToMeshDataBesideTheParserAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
