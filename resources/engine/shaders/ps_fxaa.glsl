//! stage pixel
//! cbuffer cbScreenInfo 0
//! texture texture0 0 0
//! outputs 1
#version 450 core
// Fast approximate anti-aliasing over a linear image whose alpha holds the
// (square root of the) luma. Where the local contrast is high enough, the
// edge through the pixel is followed SEARCH_STEPS samples each way, and the
// pixel is sampled again moved towards the far side of the edge. The
// result is encoded for the display, as the pass without anti-aliasing
// encodes it.
layout(std140) uniform cbScreenInfo
{
    vec4 screenSizeInv;
};

uniform sampler2D texture0;

layout(location = 0) in vec2 vTexCoord;
layout(location = 0) out vec4 outColor;

const float EdgeThreshold = 0.166;
const float EdgeThresholdMin = 0.0833;
const float SubpixelQuality = 0.75;

float Luma(vec2 uv)
{
    return textureLod(texture0, uv, 0.0).a;
}

float StepScale(int step)
{
    return step < 5 ? 1.0 : step == 5 ? 1.5 : step < 10 ? 2.0 : step == 10 ? 4.0 : 8.0;
}

vec3 Antialiased(vec2 uv)
{
    const vec2 texel = screenSizeInv.xy;
    const float lumaM = Luma(uv);
    const float lumaN = Luma(uv + vec2(0.0, -texel.y));
    const float lumaS = Luma(uv + vec2(0.0, texel.y));
    const float lumaW = Luma(uv + vec2(-texel.x, 0.0));
    const float lumaE = Luma(uv + vec2(texel.x, 0.0));
    const float lumaMax = max(lumaM, max(max(lumaN, lumaS), max(lumaW, lumaE)));
    const float lumaMin = min(lumaM, min(min(lumaN, lumaS), min(lumaW, lumaE)));
    const float range = lumaMax - lumaMin;
    if (range < max(EdgeThresholdMin, lumaMax * EdgeThreshold))
    {
        return textureLod(texture0, uv, 0.0).rgb;
    }

    const float lumaNW = Luma(uv + vec2(-texel.x, -texel.y));
    const float lumaNE = Luma(uv + vec2(texel.x, -texel.y));
    const float lumaSW = Luma(uv + vec2(-texel.x, texel.y));
    const float lumaSE = Luma(uv + vec2(texel.x, texel.y));
    const float edgeHorizontal = abs(lumaNW + lumaSW - 2.0 * lumaW) + 2.0 * abs(lumaN + lumaS - 2.0 * lumaM) +
                                 abs(lumaNE + lumaSE - 2.0 * lumaE);
    const float edgeVertical = abs(lumaNW + lumaNE - 2.0 * lumaN) + 2.0 * abs(lumaW + lumaE - 2.0 * lumaM) +
                               abs(lumaSW + lumaSE - 2.0 * lumaS);
    const bool horizontal = edgeHorizontal >= edgeVertical;

    // The side of the edge with the steeper gradient.
    const float luma1 = horizontal ? lumaN : lumaW;
    const float luma2 = horizontal ? lumaS : lumaE;
    const float gradient1 = luma1 - lumaM;
    const float gradient2 = luma2 - lumaM;
    const bool firstSteeper = abs(gradient1) >= abs(gradient2);
    const float gradientScaled = 0.25 * max(abs(gradient1), abs(gradient2));
    float stepLength = horizontal ? texel.y : texel.x;
    float lumaLocalAverage;
    if (firstSteeper)
    {
        stepLength = -stepLength;
        lumaLocalAverage = 0.5 * (luma1 + lumaM);
    }
    else
    {
        lumaLocalAverage = 0.5 * (luma2 + lumaM);
    }

    // Along the edge, half a texel towards that side, until the luma
    // changes at both ends.
    vec2 edgeUV = uv;
    if (horizontal)
    {
        edgeUV.y += stepLength * 0.5;
    }
    else
    {
        edgeUV.x += stepLength * 0.5;
    }
    const vec2 along = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec2 uv1 = edgeUV - along;
    vec2 uv2 = edgeUV + along;
    float lumaEnd1 = Luma(uv1) - lumaLocalAverage;
    float lumaEnd2 = Luma(uv2) - lumaLocalAverage;
    bool reached1 = abs(lumaEnd1) >= gradientScaled;
    bool reached2 = abs(lumaEnd2) >= gradientScaled;
    for (int step = 1; step < SEARCH_STEPS && !(reached1 && reached2); ++step)
    {
        if (!reached1)
        {
            uv1 -= along * StepScale(step);
            lumaEnd1 = Luma(uv1) - lumaLocalAverage;
            reached1 = abs(lumaEnd1) >= gradientScaled;
        }
        if (!reached2)
        {
            uv2 += along * StepScale(step);
            lumaEnd2 = Luma(uv2) - lumaLocalAverage;
            reached2 = abs(lumaEnd2) >= gradientScaled;
        }
    }

    const float distance1 = horizontal ? uv.x - uv1.x : uv.y - uv1.y;
    const float distance2 = horizontal ? uv2.x - uv.x : uv2.y - uv.y;
    const bool nearerEnd1 = distance1 < distance2;
    const float edgeLength = distance1 + distance2;
    const float pixelOffset = -min(distance1, distance2) / edgeLength + 0.5;
    // Only move when the nearer end's luma changes the other way from the centre's.
    const bool centreSmaller = lumaM < lumaLocalAverage;
    const bool rightVariation = ((nearerEnd1 ? lumaEnd1 : lumaEnd2) < 0.0) != centreSmaller;
    float offset = rightVariation ? pixelOffset : 0.0;

    // Subpixel aliasing: a pixel unlike its whole neighbourhood.
    const float lumaAverage =
        (2.0 * (lumaN + lumaS + lumaW + lumaE) + lumaNW + lumaNE + lumaSW + lumaSE) / 12.0;
    const float subpixel1 = clamp(abs(lumaAverage - lumaM) / range, 0.0, 1.0);
    const float subpixel2 = (-2.0 * subpixel1 + 3.0) * subpixel1 * subpixel1;
    offset = max(offset, subpixel2 * subpixel2 * SubpixelQuality);

    vec2 finalUV = uv;
    if (horizontal)
    {
        finalUV.y += offset * stepLength;
    }
    else
    {
        finalUV.x += offset * stepLength;
    }
    return textureLod(texture0, finalUV, 0.0).rgb;
}

void main()
{
    const vec3 color = Antialiased(vTexCoord);
    outColor = vec4(pow(max(color, vec3(0.0)), vec3(0.454545)), 1.0);
}
