// A plain image that is also seen from behind, such as a card that is being turned over.
#pragma shader Q7/UI/ImageCullOff
#pragma queue 3000
#pragma blend alpha
#pragma cull off
#pragma zwrite off

#pragma fragment
uniform sampler2D _MainTex;

void main() { Emit(texture(_MainTex, vUv) * vColor); }
