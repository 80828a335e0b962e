// HLSL compiles after the first, through the translator program (the
// request and its answer over the pipes, the program started and greeted
// before the timing) beside the same translation called in this process
// (glslang and SPIRV-Cross linked into this benchmark only), by turns
// within each iteration, the side that goes first alternating. Both sides
// must give the same container. The translator inherits the benchmark's
// core when it is pinned.
#include "bench/ByTurnsTally.hpp"
#include "platform/gpu/ShaderTranslator.hpp"
#include "platform/gpu/translator/Translation.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace gpu = sorv::platform::gpu;
using Clock = std::chrono::steady_clock;

// A forward mesh's vertex shader: instance rows, a constant buffer.
constexpr std::string_view MeshVertexShader = R"(
cbuffer vscbMesh0 : register(b0) { row_major float4x4 g_viewProjectionMatrix; float4 g_ambientColor; };
struct Input
{
    float3 position : POSITION; float3 normal : NORMAL; float2 tex : TEXCOORD0;
    float4x4 world : MATRIX; float4 color : COLOR0;
};
struct Output { float4 position : SV_Position; float3 world : TEXCOORD0; float4 color : COLOR0; float2 tex : TEXCOORD1; };
Output VS(Input input)
{
    Output output;
    const float4 world = mul(float4(input.position, 1), input.world);
    output.position = mul(world, g_viewProjectionMatrix);
    output.world = world.xyz;
    output.color = float4(pow(abs(input.color.rgb), 2.2), input.color.a);
    output.tex = input.tex;
    return output;
}
)";

// Its pixel shader: a texture and fog by a constant.
constexpr std::string_view FogPixelShader = R"(
cbuffer pscbMesh0 : register(b0) { float3 g_cameraPosition; int g_fogType; float4 g_fogParam; float4 g_fogColor; };
Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
float Visibility(float d)
{
    switch (g_fogType)
    {
    case 0: return 1;
    case 1: return saturate(g_fogParam.x - g_fogParam.y * d);
    case 2: return exp(-g_fogParam.x * d);
    default: { const float density = g_fogParam.x * d; return exp(-density * density); }
    }
}
float4 PS(float4 position : SV_Position, float3 world : TEXCOORD0, float4 color : COLOR0, float2 tex : TEXCOORD1) : SV_Target
{
    const float4 c = color * texture0.Sample(sampler0, tex);
    const float visibility = Visibility(distance(g_cameraPosition, world));
    return float4(g_fogColor.rgb + visibility * (c.rgb - g_fogColor.rgb), c.a);
}
)";

double SecondsOf(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void TranslatorBesideInProcess(benchmark::State& state, gpu::ShaderStage stage, std::string_view source)
{
    gpu::TranslatorRequest request;
    request.stage = stage;
    request.entryPoint = stage == gpu::ShaderStage::Vertex ? "VS" : "PS";
    request.flags = 0x48800;
    request.path = "shader.hlsl";
    const std::span body(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());

    // The first compile of each side, untimed: the program's start and
    // glslang's set-up.
    gpu::ShaderTranslator translator(TRANSLATOR_PROGRAM);
    const gpu::ShaderTranslator::Answer first = translator.translate(request, body);
    const gpu::translator::Translation inProcess = gpu::translator::TranslateHlsl(request, source);
    if (first.code.empty() || inProcess.code.empty())
    {
        state.SkipWithError(("a side does not compile: " + first.text + inProcess.text).c_str());
        return;
    }
    if (first.code != inProcess.code)
    {
        state.SkipWithError("the two sides give different code");
        return;
    }

    sorv::bench::ByTurnsTally tally;
    bool translatorFirst = true;
    for (auto _ : state)
    {
        Clock::duration viaTranslator{};
        Clock::duration here{};
        bool compiled = true;
        for (int side = 0; side < 2; ++side)
        {
            const Clock::time_point start = Clock::now();
            if ((side == 0) == translatorFirst)
            {
                const gpu::ShaderTranslator::Answer answer = translator.translate(request, body);
                viaTranslator = Clock::now() - start;
                compiled = compiled && !answer.code.empty();
                benchmark::DoNotOptimize(answer.code.data());
            }
            else
            {
                const gpu::translator::Translation translation = gpu::translator::TranslateHlsl(request, source);
                here = Clock::now() - start;
                compiled = compiled && !translation.code.empty();
                benchmark::DoNotOptimize(translation.code.data());
            }
        }
        if (!compiled)
        {
            state.SkipWithError("a compile failed");
            return;
        }
        translatorFirst = !translatorFirst;
        tally.add(state, SecondsOf(viaTranslator), SecondsOf(here));
    }
    tally.report(state, "translator_ms", "in_process_ms");
    state.counters["time_ratio"] = tally.oursOverReference();
    state.counters["code_bytes"] = static_cast<double>(first.code.size());
}
BENCHMARK_CAPTURE(TranslatorBesideInProcess, mesh_vertex, gpu::ShaderStage::Vertex, MeshVertexShader)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(TranslatorBesideInProcess, fog_pixel, gpu::ShaderStage::Pixel, FogPixelShader)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
