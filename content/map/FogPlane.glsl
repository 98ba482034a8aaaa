// The world map's fog seen from far: one plane over the layer, closed where its mask's texel of a quarter tile is
// set and open where it was cleared. The plane's UVs run from 0 to 1 across the layer. Like the near fog, it is drawn
// after the overlays that lie on the sea.
#pragma shader Q7/Map/FogPlane
#pragma queue 3100
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #EEF2F6

#pragma fragment
uniform sampler2D _FogMaskTex;
uniform vec4 _Color;

// Soft cloud banks over the fog's flat colour, from the ground position alone, so that the tiles near and the plane far
// show the same clouds: a white that reads as fog rather than as a missing picture.
float FogHash(vec2 cell)
{
    return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.547);
}

float FogNoise(vec2 at)
{
    vec2 cell = floor(at);
    vec2 part = fract(at);
    part = part * part * (3.0 - 2.0 * part);
    float below = mix(FogHash(cell), FogHash(cell + vec2(1.0, 0.0)), part.x);
    float above = mix(FogHash(cell + vec2(0.0, 1.0)), FogHash(cell + vec2(1.0, 1.0)), part.x);
    return mix(below, above, part.y);
}

vec3 FogClouds(vec3 colour, vec3 world)
{
    float clouds = 0.65 * FogNoise(world.xz / 140.0) + 0.35 * FogNoise(world.xz / 45.0 + 17.0);
    return mix(colour * vec3(0.88, 0.91, 0.94), colour, smoothstep(0.25, 0.75, clouds));
}

void main()
{
    Emit(vec4(FogClouds(_Color.rgb, vWorldPosition), _Color.a * texture(_FogMaskTex, vUv).a));
}
