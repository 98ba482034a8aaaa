// The open sea on one flat plane: a slow swell, and ripples whose crests catch the light. It covers most of the
// screen, also on a software renderer, so it reads no texture and uses no trigonometry.
#pragma shader Q7/Sea

// After the town, so that the water below the decks is never shaded.
#pragma queue 2400
#pragma default _DeepColor #14688F
#pragma default _ShallowColor #2A9DB5
#pragma default _FoamColor #E9FBFF
// The width of a ripple, in world units.
#pragma default _Size 1.7
#pragma default _FlowSpeed 1
// The exploration sea: the rings of explored water around its centre, and the fog over the rest.
#pragma keywords Explored_ON
#pragma default _ExploredCenter 200 200 0 0
#pragma default _ExploredRadii 70 120 180 1000000
#pragma default _ExploredFogColor #DCE6EC

#pragma fragment
uniform vec3 _DeepColor;
uniform vec3 _ShallowColor;
uniform vec3 _FoamColor;
uniform float _Size;
uniform float _FlowSpeed;
uniform vec4 _ExploredCenter;
uniform vec4 _ExploredRadii;
uniform vec3 _ExploredFogColor;
uniform vec4 _ExploredFogChannel01;
uniform vec4 _ExploredFogChannel02;
uniform float _ExploredFogTime;

// Close to a cosine with a period of 1.
float Wave(float x)
{
    float ramp = abs(fract(x) * 2.0 - 1.0);
    return ramp * ramp * (6.0 - 4.0 * ramp) - 1.0;
}

// Three waves whose directions and lengths never line up, from -1 to 1.
float Chop(vec2 p, float time)
{
    return (Wave(dot(p, vec2(0.53, 0.11)) + time) + Wave(dot(p, vec2(-0.37, 0.49)) + 0.8 * time) +
            Wave(dot(p, vec2(-0.19, -0.67)) + 0.6 * time)) / 3.0;
}

float Above(float level, float value, float softness)
{
    return clamp((value - level) / softness + 0.5, 0.0, 1.0);
}

void main()
{
    vec2 p = vWorldPosition.xz / _Size;
    float time = _Time * _FlowSpeed * 0.1;
    // How much sea one pixel covers: it sets the softness of edges, and fades details that would only flicker.
    float pixel = fwidth(p.x) + fwidth(p.y);
    float detail = clamp(1.25 - 5.0 * pixel, 0.0, 1.0);

    vec2 drift = vec2(Wave(dot(p, vec2(0.083, 0.131)) + 0.3 * time), Wave(dot(p, vec2(0.117, -0.059)) - 0.2 * time));
    float swell = Chop(p * 0.17 + drift * 0.12, 0.3 * time);
    float ripple = Chop(p + drift * 0.55, time);
    float fine = Chop(p.yx * 1.7 - drift * 0.4, -1.5 * time);
    float surface = ripple + 0.4 * fine;

    float height = 0.5 + 0.36 * swell + detail * (0.1 * ripple + 0.1 * Above(0.2, surface, pixel * 1.5));
    vec3 color = mix(_DeepColor, _ShallowColor, height);

    float glint = Above(abs(surface - 0.2), 0.06 * (fine + swell), pixel * 1.5) * clamp(4.0 * (fine + swell), 0.0, 1.0);
    color = mix(color, _FoamColor, 0.3 * detail * glint);

#ifdef Explored_ON
    // How far each ring reaches here, soft at its rim and ragged like the edge of a cloud bank; a ring opens as the
    // time moves its mask from the one before to its own.
    float d = distance(vWorldPosition.xz, _ExploredCenter.xy) + 6.0 * swell;
    vec4 rings = clamp((_ExploredRadii - d) / 8.0 + 0.5, 0.0, 1.0);
    rings.w = 0.0;
    float explored = mix(dot(rings, _ExploredFogChannel01), dot(rings, _ExploredFogChannel02), _ExploredFogTime);
    float cloud = 0.5 + 0.5 * Chop(vWorldPosition.xz * 0.05 + drift * 0.2, 0.2 * time);
    color = mix(color, _ExploredFogColor * (0.82 + 0.18 * cloud), clamp(1.0 - explored, 0.0, 1.0) * 0.9);
#endif
    color *= _AmbientColor + _LightColor * 0.55 * max(_LightDirection.y, 0.0);
    Emit(vec4(mix(color, _FogColor, FogAmount(vWorldPosition)), 1.0));
}
