//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
// The mean of the first SAMPLES samples of a multisampled texture at this
// pixel; LINEAR 1 also makes the colour linear.
uniform sampler2DMS texture0;

layout(location = 0) out vec4 outColor;

void main()
{
    const ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 color = vec3(0.0);
    for (int i = 0; i < SAMPLES; ++i)
    {
        color += texelFetch(texture0, pixel, i).rgb;
    }
    color /= float(SAMPLES);
#if LINEAR
    color = pow(max(color, vec3(0.0)), vec3(2.2));
#endif
    outColor = vec4(color, 1.0);
}
