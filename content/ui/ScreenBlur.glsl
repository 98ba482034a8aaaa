// Blits that blur a picture of the screen, one direction at a time.
#pragma shader QEL/post_process_stack/ScreenBlur
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass HORIZONTAL 0
#pragma pass VERTICAL 1
#pragma pass WIDE_HORIZONTAL 14
#pragma pass WIDE_VERTICAL 15
#pragma pass DOWN_SAMPLE 16

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Parameter; // x: the distance between samples, in pixels.

vec3 Sample(vec2 pixels)
{
    vec2 size = vec2(textureSize(_MainTex, 0));
    return texture(_MainTex, clamp(vUv + pixels / size, 0.5 / size, 1.0 - 0.5 / size)).rgb;
}

vec3 Gaussian(vec2 direction, int radius)
{
    vec4 sum = vec4(0.0);
    for (int i = -radius; i <= radius; ++i) {
        float share = float(i) / float(radius);
        sum += vec4(Sample(direction * float(i) * _Parameter.x), 1.0) * exp(-2.0 * share * share);
    }
    return sum.rgb / sum.a;
}

void main()
{
#if defined(PASS_HORIZONTAL)
    vec3 color = Gaussian(vec2(1.0, 0.0), 2);
#elif defined(PASS_VERTICAL)
    vec3 color = Gaussian(vec2(0.0, 1.0), 2);
#elif defined(PASS_WIDE_HORIZONTAL)
    vec3 color = Gaussian(vec2(1.0, 0.0), 4);
#elif defined(PASS_WIDE_VERTICAL)
    vec3 color = Gaussian(vec2(0.0, 1.0), 4);
#else
    vec3 color = (Sample(vec2(-1.0)) + Sample(vec2(1.0)) + Sample(vec2(-1.0, 1.0)) + Sample(vec2(1.0, -1.0))) / 4.0;
#endif
    Emit(vec4(color, 1.0));
}
