cbuffer vscbSprite : register(b0)
{
    float4 g_transform[2];
};
struct VSInput { float2 position : POSITION; float2 tex : TEXCOORD0; float4 color : COLOR0; };
struct VSOutput { float4 position : SV_Position; float2 tex : TEXCOORD0; float4 color : COLOR0; };
VSOutput VS(VSInput input)
{
    VSOutput output;
    output.position.xy = input.position.x * g_transform[0].xy + input.position.y * g_transform[1].xy + g_transform[0].zw;
    output.position.zw = g_transform[1].zw;
    output.tex = input.tex;
    output.color = input.color;
    return output;
}
