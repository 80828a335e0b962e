//! stage pixel
//! cbuffer pscbLightAccumulation 0
//! texture textureDepth 0 0
//! texture textureNormal 1 1
//! texture textureShadow 2 2
//! outputs 1
#version 450 core
// Diffuse light of every light at each G-buffer pixel, the shadow term,
// and in alpha the fog visibility of FOG_MODE (0 none, 1 linear,
// 2 exponential, 3 squared exponential, 4 height-based).
struct Light
{
    vec4 position; // a directional light's normalised direction, a point light's position
    vec4 diffuseColor;
    vec4 attenuation;
};

const uint MaxLights = 128u;
// The light target's largest half float: a light at the surface or without
// falloff is as bright as the target holds, never infinite.
const float MaxLight = 65504.0;

// A point light's term; a light at the surface faces it, and no falloff
// at all gives the largest light for any light that reaches it.
vec3 PointTerm(vec3 diffuse, vec3 normal, vec3 toLight, vec4 a)
{
    const float l = length(toLight);
    const float facing = l > 0.0 ? clamp(dot(normal, toLight) / l, 0.0, 1.0) : 1.0;
    const float falloff = a.x + a.y * l + a.z * l * l;
    const vec3 lit = diffuse * facing;
    return falloff > 0.0 ? min(lit / falloff, vec3(MaxLight)) : mix(vec3(0.0), vec3(MaxLight), greaterThan(lit, vec3(0.0)));
}

// Laid out as the engine's 6,304-byte buffer: the scalars stand where a
// vec3 could not (std140 puts a vec3 on 16 bytes).
layout(std140) uniform pscbLightAccumulation
{
    Light g_lights[MaxLights];
    vec4 g_ambientColor;
    vec3 g_cameraPosition;
    uint g_numberOfDirectionalLights;
    uint g_numberOfLights;
    float _unused0;
    float _unused1;
    float _unused2;
    vec4 g_fogParam;
    bool g_hasShadowLight;
    float g_shadowLightNormalX;
    float g_shadowLightNormalY;
    float g_shadowLightNormalZ;
    layout(row_major) mat4 g_lightViewProjectionMatrix;
    vec2 g_shadowTextureUVDelta;
};

uniform sampler2D textureDepth;
uniform sampler2D textureNormal;
uniform sampler2DShadow textureShadow;

layout(location = 0) in vec2 vTexCoord;
layout(location = 1) in vec3 vRay;
layout(location = 0) out vec4 outLight;

float Exp(float x)
{
    return exp2(x * 1.4427);
}

float FogVisibility(float d, vec3 ray)
{
#if FOG_MODE == 1
    return clamp(g_fogParam.x - g_fogParam.y * d, 0.0, 1.0);
#elif FOG_MODE == 2
    return Exp(-g_fogParam.x * d);
#elif FOG_MODE == 3
    const float density = g_fogParam.x * d;
    return Exp(-density * density);
#elif FOG_MODE == 4
    const float h = d * ray.y;
    // At the eye's height the quotient is 0 / 0; its limit stands there.
    const float column = abs(h) > 1e-6 ? (1.0 - Exp(-g_fogParam.x * d * h)) / h : g_fogParam.x * d;
    return 1.0 - clamp(g_fogParam.y * Exp(-g_fogParam.x * g_cameraPosition.y) * column, 0.0, 1.0);
#else
    return 1.0;
#endif
}

float ShadowFactor(vec3 position, vec3 normal)
{
    const vec3 offsetPosition = position + normal * 0.0625;
    vec4 s = vec4(offsetPosition, 1.0) * g_lightViewProjectionMatrix;
    s /= s.w;
    const vec2 uv = vec2(0.5 * s.x + 0.5, 1.0 - (0.5 * s.y + 0.5));
    const vec2 delta = g_shadowTextureUVDelta;
    float lit = texture(textureShadow, vec3(uv + vec2(-delta.x, -delta.y), s.z));
    lit += texture(textureShadow, vec3(uv + vec2(delta.x, -delta.y), s.z));
    lit += texture(textureShadow, vec3(uv + vec2(-delta.x, delta.y), s.z));
    lit += texture(textureShadow, vec3(uv + vec2(delta.x, delta.y), s.z));
    const vec3 lightNormal = vec3(g_shadowLightNormalX, g_shadowLightNormalY, g_shadowLightNormalZ);
    const float f = dot(lightNormal, normal);
    const float k = f * f < 0.25 ? 4.0 * f * f : 1.0;
    return k * lit * 0.125 + 0.5;
}

void main()
{
    const vec3 normal = texture(textureNormal, vTexCoord).xyz;
    const float d = texture(textureDepth, vTexCoord).r;
    const vec3 ray = normalize(vRay);
    const vec3 position = g_cameraPosition + ray * d;

    // The buffer's counts come from the engine, but no index may pass the array.
    const uint lights = min(g_numberOfLights, MaxLights);
    const uint directional = min(g_numberOfDirectionalLights, lights);
    vec3 color = vec3(0.0);
    for (uint i = 0u; i < directional; ++i)
    {
        color += clamp(dot(normal, g_lights[i].position.xyz), 0.0, 1.0) * g_lights[i].diffuseColor.rgb;
    }
    for (uint i = directional; i < lights; ++i)
    {
        const vec3 toLight = g_lights[i].position.xyz - position;
        color = min(color + PointTerm(g_lights[i].diffuseColor.rgb, normal, toLight, g_lights[i].attenuation),
                    vec3(MaxLight));
    }
    if (g_hasShadowLight)
    {
        color *= ShadowFactor(position, normal);
    }
    outLight = vec4(color + g_ambientColor.rgb, FogVisibility(d, ray));
}
