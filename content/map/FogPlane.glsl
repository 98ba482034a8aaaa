// The world map's fog seen from far: one plane over the layer, closed where its mask's texel of a quarter tile is
// set and open where it was cleared, with soft edges between. The plane's UVs run from 0 to 1 across the layer. Like
// the near fog, it is drawn after the overlays that lie on the sea.
#pragma shader Q7/Map/FogPlane
#pragma queue 3100
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #EEF2F6

#pragma fragment
uniform sampler2D _FogMaskTex;
uniform vec4 _Color;

#pragma include map/FogClouds.glslh

float FogMaskAt(ivec2 texel, ivec2 size)
{
    return texelFetch(_FogMaskTex, clamp(texel, ivec2(0), size - 1), 0).a;
}

// The mask is sampled texel by texel, so that whatever else reads it sees whole quarters open, as the near tiles do.
// Here the four texels around a point are blended by where it lies between their centres, a place that the cloud noise
// shifts by up to an eighth of a texel, and the blend is narrowed into a bank: the edge of the fog wanders softly
// rather than stepping along its blocks, and the middle of a closed texel stays closed.
float FogCover(vec2 uv, vec3 world)
{
    ivec2 size = textureSize(_FogMaskTex, 0);
    vec2 shift = vec2(FogNoise(world.xz / 60.0 + 5.0), FogNoise(world.xz / 60.0 + 41.0)) - 0.5;
    vec2 at = uv * vec2(size) - 0.5 + shift * 0.25;
    vec2 corner = floor(at);
    vec2 part = at - corner;
    ivec2 low = ivec2(corner);
    float below = mix(FogMaskAt(low, size), FogMaskAt(low + ivec2(1, 0), size), part.x);
    float above = mix(FogMaskAt(low + ivec2(0, 1), size), FogMaskAt(low + ivec2(1, 1), size), part.x);
    return smoothstep(0.2, 0.8, mix(below, above, part.y));
}

void main()
{
    Emit(vec4(FogClouds(_Color.rgb, vWorldPosition), _Color.a * FogCover(vUv, vWorldPosition)));
}
