// Copies the designer's foam mask into the mask that interacting objects later stamp into.
#pragma shader Ovalith/Water/ComputeFoamMask
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass Copy 0
#pragma fragment
uniform sampler2D _SourceTexture;
void main() { Emit(texture(_SourceTexture, vUv)); }
