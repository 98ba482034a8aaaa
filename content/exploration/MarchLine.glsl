// The route of a boat on the exploration sea: the chevrons of its texture, tiled along the line by its drawer, which
// also scrolls them. A line shorter than one tile still shows one.
#pragma shader Q7/MarchLine
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _Color #FFF4D6
#pragma default _MainTex_ST 1 1 0 0

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main()
{
    vec2 uv = vec2(vUv.x * max(_MainTex_ST.x, 1.0) + _MainTex_ST.z, vUv.y);
    Emit(texture(_MainTex, uv) * _Color);
}
