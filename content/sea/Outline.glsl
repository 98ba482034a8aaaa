// The outlines of cell sets on the water: a flat band in one colour, always over the sea.
#pragma shader Q7/Outline
#pragma queue 3100
#pragma blend alpha
#pragma zwrite off
#pragma ztest always
#pragma cull off
#pragma default _Color #FFFFFF

#pragma fragment
uniform vec4 _Color;
void main() { Emit(vec4(_Color.rgb, _Color.a * (0.55 + 0.45 * (1.0 - vUv.y)))); }
