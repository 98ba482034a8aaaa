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

// The mask is read between its texels, at a place that the cloud noise shifts by up to half a texel, so that the edge of
// the fog is a soft bank that wanders rather than the straight border of its blocks of a quarter tile.
float FogCover(vec2 uv, vec3 world)
{
    vec2 texel = 1.0 / vec2(textureSize(_FogMaskTex, 0));
    vec2 shift = vec2(FogNoise(world.xz / 60.0 + 5.0), FogNoise(world.xz / 60.0 + 41.0)) - 0.5;
    float cover = texture(_FogMaskTex, uv + shift * texel).a;
    return smoothstep(0.15, 0.85, cover);
}

void main()
{
    Emit(vec4(FogClouds(_Color.rgb, vWorldPosition), _Color.a * FogCover(vUv, vWorldPosition)));
}
