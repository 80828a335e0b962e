cbuffer Values : register(b3) { float f; float3 v; float a[2]; float b; };
float4 PS(float4 p : SV_Position) : SV_Target { return float4(f, v.x + a[1], b, v.z); }
