float4 PS(float4 p : SV_Position) : SV_Target
{
    float x = 1
    return p;
}
