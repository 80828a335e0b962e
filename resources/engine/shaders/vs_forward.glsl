//! stage vertex
//! cbuffer vscbMesh0 0
//! input POSITION 0 0
//! input NORMAL 0 1
//! input TEXCOORD 0 2
//! input MATRIX 0 3
//! input MATRIX 1 4
//! input MATRIX 2 5
//! input MATRIX 3 6
//! input COLOR 0 7
#version 450 core
// Forward meshes: LIT 1 lights each vertex with the four lights, LIT 0
// passes the instance colour on made linear.
struct ForwardLight
{
    vec3 position; // a directional light's direction, a point light's position
    uint type;     // 0 directional, else point
    vec4 diffuseColor;
    vec4 attenuation;
};

layout(std140) uniform vscbMesh0
{
    layout(row_major) mat4 g_viewProjectionMatrix;
    vec4 g_ambientColor;
    ForwardLight g_lights[4];
};

layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inMatrix0;
layout(location = 4) in vec4 inMatrix1;
layout(location = 5) in vec4 inMatrix2;
layout(location = 6) in vec4 inMatrix3;
layout(location = 7) in vec4 inColor;

layout(location = 0) out vec3 vWorldPosition;
layout(location = 1) out vec4 vColor;
layout(location = 2) out vec2 vTexCoord;

// The light target's largest half float: a light at the vertex or without
// falloff is as bright as the target holds, never infinite.
const float MaxLight = 65504.0;

vec3 Lighting(vec3 worldPosition, vec3 normal)
{
    vec3 color = g_ambientColor.rgb;
    for (int i = 0; i < 4; ++i)
    {
        const ForwardLight light = g_lights[i];
        vec3 term;
        if (light.type != 0u)
        {
            const vec3 toLight = light.position - worldPosition;
            const float l = length(toLight);
            const float facing = l > 0.0 ? clamp(dot(normal, toLight / l), 0.0, 1.0) : 1.0;
            const float falloff = light.attenuation.x + light.attenuation.y * l + light.attenuation.z * l * l;
            const vec3 lit = facing * light.diffuseColor.rgb;
            term = falloff > 0.0 ? min(lit / falloff, vec3(MaxLight))
                                 : mix(vec3(0.0), vec3(MaxLight), greaterThan(lit, vec3(0.0)));
        }
        else
        {
            term = clamp(dot(normal, light.position), 0.0, 1.0) * light.diffuseColor.rgb;
        }
        color = min(color + term, vec3(MaxLight));
    }
    return color;
}

void main()
{
    const mat4 world = mat4(inMatrix0, inMatrix1, inMatrix2, inMatrix3);
    const vec4 worldPosition = world * vec4(inPosition.xyz, 1.0);
    gl_Position = worldPosition * g_viewProjectionMatrix;
    vWorldPosition = worldPosition.xyz;
#if LIT
    const vec3 normal = normalize(mat3(world) * inNormal);
    vColor = vec4(Lighting(worldPosition.xyz, normal) * inColor.rgb, inColor.a * g_ambientColor.a);
#else
    vColor = vec4(pow(abs(inColor.rgb), vec3(2.2)), inColor.a);
#endif
    vTexCoord = inTexCoord;
}
