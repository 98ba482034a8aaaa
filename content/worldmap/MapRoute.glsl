// A troop's route on the world map: one flat colour, drawn after the ground and the buildings and over them, so that a
// route across an island or a city's terrace stays whole.
#pragma shader Q7/Map/Route
#pragma queue 3000
#pragma ztest always
#pragma zwrite off
#pragma cull off
#pragma default _Color #F2F2E6

#pragma fragment
uniform vec4 _Color;

void main()
{
    Emit(_Color);
}
