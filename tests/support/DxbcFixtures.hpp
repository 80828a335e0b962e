#pragma once
// SM4 bytecode of the built-in sprite shaders (vertex shader 0, pixel
// shader 2), written as the HLSL that they copy compiles, and bytecode that
// vkd3d-shader 1.2 aborts on.

#include "tests/support/Sm4Bytecode.hpp"

#include <vector>

namespace sorv::test {

// cb0[0].xy and cb0[1].xy are the axes, cb0[0].zw the offset, cb0[1].zw
// the clip z and w; TEXCOORD0 and COLOR0 pass through.
inline std::string DxbcSpriteVertexShader()
{
    using namespace sm4;
    ProgramWriter program(1);
    program.dclConstantBuffer(0, 2)
        .dclInput(0, XY)
        .dclInput(1, XY)
        .dclInput(2, XYZW)
        .dclOutputPosition(0)
        .dclOutput(1, XY)
        .dclOutput(2, XYZW)
        .dclTemps(1)
        .op(Mul, {Dest(Temp, 0, XY), Src(Input, 0, Swizzle(0, 0, 0, 0)), ConstantVector(0, 0, Swizzle(0, 1, 0, 1))})
        .op(Mad, {Dest(Temp, 0, XY), Src(Input, 0, Swizzle(1, 1, 1, 1)), ConstantVector(0, 1, Swizzle(0, 1, 0, 1)),
                  Src(Temp, 0, Swizzle(0, 1, 0, 1))})
        .op(Add, {Dest(Output, 0, XY), Src(Temp, 0, Swizzle(0, 1, 0, 1)), ConstantVector(0, 0, Swizzle(2, 3, 2, 3))})
        .op(Mov, {Dest(Output, 0, Z | W), ConstantVector(0, 1, Swizzle(2, 2, 2, 3))})
        .op(Mov, {Dest(Output, 1, XY), Src(Input, 1, Swizzle(0, 1, 0, 1))})
        .op(Mov, {Dest(Output, 2, XYZW), Src(Input, 2)})
        .op(Ret);
    return Shader({{"POSITION", 0, 0, 3, 0, XY, XY}, {"TEXCOORD", 0, 0, 3, 1, XY, XY}, {"COLOR", 0, 0, 3, 2}},
                  {{"SV_Position", 0, PositionName, 3, 0, XYZW, 0},
                   {"TEXCOORD", 0, 0, 3, 1, XY, 0xC},
                   {"COLOR", 0, 0, 3, 2, XYZW, 0}},
                  program);
}

// What the sprite pixel shaders read (TEXCOORD0 at v1, COLOR0 at v2) and
// write.
inline std::vector<sm4::SignatureElement> SpritePixelInputs()
{
    using namespace sm4;
    return {{"SV_Position", 0, PositionName, 3, 0, XYZW, 0}, {"TEXCOORD", 0, 0, 3, 1, XY, XY}, {"COLOR", 0, 0, 3, 2}};
}
inline std::vector<sm4::SignatureElement> PixelTarget()
{
    using namespace sm4;
    return {{"SV_Target", 0, 0, 3, 0, XYZW, 0}};
}

// t0 sampled with s0 at TEXCOORD0, times COLOR0.
inline std::string DxbcTexturePixelShader()
{
    using namespace sm4;
    ProgramWriter program(0);
    program.dclSampler(0)
        .dclTexture2D(0)
        .dclInputPs(1, XY)
        .dclInputPs(2, XYZW)
        .dclOutput(0, XYZW)
        .dclTemps(1)
        .op(Sample, {Dest(Temp, 0, XYZW), Src(Input, 1, Swizzle(0, 1, 0, 0)), Src(Resource, 0), Bare(Sampler, 0)})
        .op(Mul, {Dest(Output, 0, XYZW), Src(Temp, 0), Src(Input, 2)})
        .op(Ret);
    return Shader(SpritePixelInputs(), PixelTarget(), program);
}

// Built-in pixel shader 0 as its HLSL compiles: the signature lists
// TEXCOORD0 at v1 and COLOR0 at v2, but only v2, which it returns, is
// declared.
inline std::string DxbcColorPixelShader()
{
    using namespace sm4;
    ProgramWriter program(0);
    program.dclInputPs(2, XYZW).dclOutput(0, XYZW).op(Mov, {Dest(Output, 0, XYZW), Src(Input, 2)}).op(Ret);
    return Shader(
        {{"SV_Position", 0, PositionName, 3, 0, XYZW, 0}, {"TEXCOORD", 0, 0, 3, 1, XY, 0}, {"COLOR", 0, 0, 3, 2}},
        PixelTarget(), program);
}

// Pixel shader 2 behind a vertex shader that writes TEXCOORD1 between
// TEXCOORD0 (v1) and COLOR0 (v3): the middle one is listed, not declared.
inline std::string DxbcTexturePixelShaderSkippingTexcoord1()
{
    using namespace sm4;
    ProgramWriter program(0);
    program.dclSampler(0)
        .dclTexture2D(0)
        .dclInputPs(1, XY)
        .dclInputPs(3, XYZW)
        .dclOutput(0, XYZW)
        .dclTemps(1)
        .op(Sample, {Dest(Temp, 0, XYZW), Src(Input, 1, Swizzle(0, 1, 0, 0)), Src(Resource, 0), Bare(Sampler, 0)})
        .op(Mul, {Dest(Output, 0, XYZW), Src(Temp, 0), Src(Input, 3)})
        .op(Ret);
    return Shader({{"SV_Position", 0, PositionName, 3, 0, XYZW, 0},
                   {"TEXCOORD", 0, 0, 3, 1, XY, XY},
                   {"TEXCOORD", 1, 0, 3, 2, XYZW, 0},
                   {"COLOR", 0, 0, 3, 3}},
                  PixelTarget(), program);
}

// Pixel shader 2 that also reads t0 without a sampler: its size (resinfo)
// and its last texel (ld), blue, by which the colour is multiplied. On the
// 2 x 2 texture of the sprite tests, whose last texel is blue, it draws as
// pixel shader 2 does.
inline std::string DxbcTexturePixelShaderReadingSizeAndTexel()
{
    using namespace sm4;
    constexpr std::uint32_t MinusOne = 0xFFFFFFFF, Quarter = 0x3E800000;
    ProgramWriter program(0);
    program.dclSampler(0)
        .dclTexture2D(0)
        .dclInputPs(1, XY)
        .dclInputPs(2, XYZW)
        .dclOutput(0, XYZW)
        .dclTemps(2)
        .op(ResInfo, {Dest(Temp, 0, XYZW), Immediate(0, 0, 0, 0), Src(Resource, 0)})
        .op(FtoI, {Dest(Temp, 1, XY), Src(Temp, 0)})
        .op(IAdd, {Dest(Temp, 1, XY), Src(Temp, 1), Immediate(MinusOne, MinusOne, 0, 0)})
        .op(Mov, {Dest(Temp, 1, Z | W), Immediate(0, 0, 0, 0)})
        .op(Ld, {Dest(Temp, 1, XYZW), Src(Temp, 1), Src(Resource, 0)})
        .op(Mul, {Dest(Temp, 0, X), Src(Temp, 0, Swizzle(0, 0, 0, 0)), Src(Temp, 0, Swizzle(1, 1, 1, 1))})
        .op(Mul, {Dest(Temp, 0, X), Src(Temp, 0, Swizzle(0, 0, 0, 0)), Immediate(Quarter, 0, 0, 0)})
        .op(Mul, {Dest(Temp, 0, X), Src(Temp, 0, Swizzle(0, 0, 0, 0)), Src(Temp, 1, Swizzle(2, 2, 2, 2))})
        .op(Sample, {Dest(Temp, 1, XYZW), Src(Input, 1, Swizzle(0, 1, 0, 0)), Src(Resource, 0), Bare(Sampler, 0)})
        .op(Mul, {Dest(Temp, 1, XYZW), Src(Temp, 1), Src(Input, 2)})
        .op(Mul, {Dest(Output, 0, XYZW), Src(Temp, 1), Src(Temp, 0, Swizzle(0, 0, 0, 0))})
        .op(Ret);
    return Shader(SpritePixelInputs(), PixelTarget(), program);
}

// Vertex shader 0 that also writes its texture coordinate swapped as
// TEXCOORD1, packed beside TEXCOORD0 in o1 as the compiler packs two
// float2: TEXCOORD0 o1.xy, TEXCOORD1 o1.zw, COLOR0 o2.
inline std::string DxbcSpriteVertexShaderPackingTexcoords()
{
    using namespace sm4;
    ProgramWriter program(1);
    program.dclConstantBuffer(0, 2)
        .dclInput(0, XY)
        .dclInput(1, XY)
        .dclInput(2, XYZW)
        .dclOutputPosition(0)
        .dclOutput(1, XY)
        .dclOutput(1, Z | W)
        .dclOutput(2, XYZW)
        .dclTemps(1)
        .op(Mul, {Dest(Temp, 0, XY), Src(Input, 0, Swizzle(0, 0, 0, 0)), ConstantVector(0, 0, Swizzle(0, 1, 0, 1))})
        .op(Mad, {Dest(Temp, 0, XY), Src(Input, 0, Swizzle(1, 1, 1, 1)), ConstantVector(0, 1, Swizzle(0, 1, 0, 1)),
                  Src(Temp, 0, Swizzle(0, 1, 0, 1))})
        .op(Add, {Dest(Output, 0, XY), Src(Temp, 0, Swizzle(0, 1, 0, 1)), ConstantVector(0, 0, Swizzle(2, 3, 2, 3))})
        .op(Mov, {Dest(Output, 0, Z | W), ConstantVector(0, 1, Swizzle(2, 2, 2, 3))})
        .op(Mov, {Dest(Output, 1, XY), Src(Input, 1, Swizzle(0, 1, 0, 1))})
        .op(Mov, {Dest(Output, 1, Z | W), Src(Input, 1, Swizzle(0, 0, 1, 0))})
        .op(Mov, {Dest(Output, 2, XYZW), Src(Input, 2)})
        .op(Ret);
    return Shader({{"POSITION", 0, 0, 3, 0, XY, XY}, {"TEXCOORD", 0, 0, 3, 1, XY, XY}, {"COLOR", 0, 0, 3, 2}},
                  {{"SV_Position", 0, PositionName, 3, 0, XYZW, 0},
                   {"TEXCOORD", 0, 0, 3, 1, XY, 0xC},
                   {"TEXCOORD", 1, 0, 3, 1, Z | W, 0x3},
                   {"COLOR", 0, 0, 3, 2, XYZW, 0}},
                  program);
}

// Pixel shader 2 that samples at TEXCOORD1 swapped back, TEXCOORD1 packed
// beside TEXCOORD0 in v1 (v1.zw), COLOR0 at v2: it draws as pixel shader 2
// does only when TEXCOORD1 arrives.
inline std::string DxbcTexturePixelShaderReadingPackedTexcoord1()
{
    using namespace sm4;
    ProgramWriter program(0);
    program.dclSampler(0)
        .dclTexture2D(0)
        .dclInputPs(1, Z | W)
        .dclInputPs(2, XYZW)
        .dclOutput(0, XYZW)
        .dclTemps(1)
        .op(Sample, {Dest(Temp, 0, XYZW), Src(Input, 1, Swizzle(3, 2, 0, 0)), Src(Resource, 0), Bare(Sampler, 0)})
        .op(Mul, {Dest(Output, 0, XYZW), Src(Temp, 0), Src(Input, 2)})
        .op(Ret);
    return Shader({{"SV_Position", 0, PositionName, 3, 0, XYZW, 0},
                   {"TEXCOORD", 0, 0, 3, 1, XY, 0},
                   {"TEXCOORD", 1, 0, 3, 1, Z | W, Z | W},
                   {"COLOR", 0, 0, 3, 2}},
                  PixelTarget(), program);
}

// A pixel shader of 172 bytes that reads r5 after declaring one temporary.
inline std::string DxbcReadingAnUndeclaredTemporary()
{
    using namespace sm4;
    ProgramWriter program(0);
    program.dclOutput(0, XYZW).dclTemps(1).op(Mov, {Dest(Output, 0, XYZW), Src(Temp, 5)}).op(Ret);
    return Shader({}, PixelTarget(), program);
}

} // namespace sorv::test
