// The world map's territories seen from far: one model for a block of them, each vertex pointing at its territory's
// texel of the block's mask, which holds the territory's colour, see-through.
#pragma shader Q7/Map/TerritoryBlock
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off

#pragma fragment
uniform sampler2D _Mask;

void main()
{
    Emit(texture(_Mask, vUv));
}
