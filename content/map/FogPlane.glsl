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

#pragma include map/FogClouds.glslh

void main()
{
    Emit(vec4(FogClouds(_Color.rgb, vWorldPosition), _Color.a * texture(_FogMaskTex, vUv).a));
}
