Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
struct PSInput { float4 position : SV_Position; float2 tex : TEXCOORD0; float4 color : COLOR0; };
float4 PS(PSInput input) : SV_Target
{
    return texture0.Sample(sampler0, input.tex) * input.color;
}
