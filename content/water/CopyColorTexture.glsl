// Copies a camera's colour into the target that the water sees through: "_SourceRT", of which the share
// "_SourceRTHandleScale" holds the picture, stretched over the whole target.
#pragma shader Hidden/Ovalith/HVN/CopyColorTexture
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass COPY 0

#pragma fragment
uniform sampler2D _SourceRT;
uniform vec4 _SourceRTHandleScale;

void main()
{
    vec2 scale = _SourceRTHandleScale.x > 0.0 ? _SourceRTHandleScale.xy : vec2(1.0);
    Emit(vec4(texture(_SourceRT, vUv * scale).rgb, 1.0));
}
