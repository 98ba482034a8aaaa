// The route of a boat on the exploration sea: chevrons that run along the line towards its start, where the boat
// sails from, tiled by the line's length and scrolled by the line's drawer.
#pragma shader Q7/MarchLine
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #FFF4D6
#pragma default _Tiling 1
#pragma default _Offset 0

#pragma fragment
uniform vec4 _Color;
uniform float _Tiling;
uniform float _Offset;

void main()
{
    float u = fract(vUv.x * max(_Tiling, 1.0) + _Offset);
    float across = abs(vUv.y - 0.5) * 2.0;
    // A chevron: its arms run back from the tip as they reach out across the line.
    float chevron = abs(fract(u + across * 0.35) - 0.5);
    float mark = clamp((0.18 - chevron) * 12.0, 0.0, 1.0) * clamp((0.95 - across) * 8.0, 0.0, 1.0);
    float band = 0.22 * clamp((1.0 - across) * 4.0, 0.0, 1.0);
    Emit(vec4(_Color.rgb, max(mark, band) * _Color.a));
}
