Texture2D t : register(t0);
SamplerState s : register(s0);
float4 PS(float4 p : SV_Position, float2 uv : TEXCOORD0) : SV_Target
{
    return t.Sample(s++, uv);
}
