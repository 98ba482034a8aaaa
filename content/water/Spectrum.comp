// The wave spectrum of one detail level: an initial spectrum from the wind, and its state at a moment, from which the
// FFT program makes the surface. A texel stands for the wave vector k = 2π (n - size / 2) / domainSize.
#pragma compute Common/FFT/Spectrum_GPU

uniform int size;
uniform float domainSize;
uniform float turbulence[1];
uniform float windSpeed;
uniform float windRotation;
uniform float loopDuration;
uniform float time;

const float kPi = 3.14159265;
const float kGravity = 9.81;
// The spectrum's overall strength, chosen so that a breeze of 5 raises waves of some decimetres.
const float kAmplitude = 0.00012;

vec2 WaveVector(ivec2 texel)
{
    return 2.0 * kPi * vec2(texel - ivec2(size / 2)) / domainSize;
}

uint Hash(uint x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Two independent normal deviates for a texel, the same on every run.
vec2 Gaussian(ivec2 texel)
{
    uint seed = Hash(uint(texel.x) * 7919u + uint(texel.y) * 104729u + uint(size));
    float u1 = max(float(Hash(seed) & 0xFFFFFFu) / 16777216.0, 1e-7);
    float u2 = float(Hash(seed ^ 0x9e3779b9u) & 0xFFFFFFu) / 16777216.0;
    float radius = sqrt(-2.0 * log(u1));
    return radius * vec2(cos(2.0 * kPi * u2), sin(2.0 * kPi * u2));
}

// A wind-driven spectrum: long waves along the wind, the shortest ripples damped away; the turbulence lets some of the
// energy run across and against the wind.
float Spectrum(vec2 k)
{
    float length2 = dot(k, k);
    if (length2 < 1e-8) {
        return 0.0;
    }
    float largest = max(windSpeed, 0.01) * max(windSpeed, 0.01) / kGravity;
    vec2 wind = vec2(cos(windRotation), sin(windRotation));
    float along = dot(normalize(k), wind);
    float spread = mix(along * along, 1.0, turbulence[0]);
    if (along < 0.0) {
        spread *= turbulence[0];
    }
    float smallest = largest * 0.001;
    return kAmplitude * exp(-1.0 / (length2 * largest * largest)) / (length2 * length2) * spread *
           exp(-length2 * smallest * smallest);
}

vec2 InitialWave(ivec2 texel, vec2 k)
{
    return Gaussian(texel) * sqrt(Spectrum(k) * 0.5);
}

vec2 Multiply(vec2 a, vec2 b)
{
    return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x);
}

#pragma kernel SpectrumInitalize
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D resultInit;

void main()
{
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    ivec2 mirrored = (ivec2(size) - texel) % size;
    vec2 k = WaveVector(texel);
    vec2 h0 = InitialWave(texel, k);
    vec2 h0Minus = InitialWave(mirrored, -k);
    imageStore(resultInit, texel, vec4(h0, h0Minus.x, -h0Minus.y));
}

#pragma kernel SpectrumUpdate
layout(local_size_x = 8, local_size_y = 8) in;
uniform sampler2D init0;
layout(rgba32f, binding = 0) uniform writeonly highp image2D resultHeight;
layout(rgba32f, binding = 1) uniform writeonly highp image2D resultDisplaceX;
layout(rgba32f, binding = 2) uniform writeonly highp image2D resultDisplaceZ;

void main()
{
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    vec2 k = WaveVector(texel);
    vec4 initial = texelFetch(init0, texel, 0);
    // Each frequency is rounded to a whole number of turns per loop, so that the sea repeats after it.
    float loopFrequency = 2.0 * kPi / max(loopDuration, 0.001);
    float omega = floor(sqrt(kGravity * length(k)) / loopFrequency) * loopFrequency;
    float phase = omega * mod(time, max(loopDuration, 0.001));
    vec2 turn = vec2(cos(phase), sin(phase));
    vec2 height = Multiply(initial.xy, turn) + Multiply(initial.zw, vec2(turn.x, -turn.y));
    float length1 = length(k);
    vec2 direction = length1 > 1e-6 ? k / length1 : vec2(0.0);
    // -i k / |k| h: the sideways pull that sharpens the crests.
    vec2 displaceX = vec2(height.y * direction.x, -height.x * direction.x);
    vec2 displaceZ = vec2(height.y * direction.y, -height.x * direction.y);
    imageStore(resultHeight, texel, vec4(height, 0.0, 0.0));
    imageStore(resultDisplaceX, texel, vec4(displaceX, 0.0, 0.0));
    imageStore(resultDisplaceZ, texel, vec4(displaceZ, 0.0, 0.0));
}
