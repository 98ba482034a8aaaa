// The world map's fog near: its tiles and the quads of its closed rectangles, in the colour of the material. It is
// drawn after the overlays that lie on the sea, so that regions, lines and territories under the fog stay hidden.
#pragma shader Q7/Map/Fog
#pragma queue 3100
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #EEF2F6

#pragma fragment
uniform vec4 _Color;

#pragma include map/FogClouds.glslh

void main()
{
    Emit(vec4(FogClouds(vColor.rgb * _Color.rgb, vWorldPosition), _Color.a));
}
