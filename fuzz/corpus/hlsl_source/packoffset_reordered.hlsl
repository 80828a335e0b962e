cbuffer Placed : register(b0) { float4 first : packoffset(c1); float second : packoffset(c0.y); int third : packoffset(c0.z); };
float4 PS(float4 p : SV_Position) : SV_Target { return first * second + third; }
