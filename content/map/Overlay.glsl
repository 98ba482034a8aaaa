// The world map's overlays that lie on the sea: territories, regions, currents. Their colour, see-through, comes from
// the material or the renderer's own values.
#pragma shader Q7/Map/Overlay
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #FFFFFF80

#pragma fragment
uniform vec4 _Color;

void main()
{
    Emit(vec4(vColor.rgb * _Color.rgb, _Color.a));
}
