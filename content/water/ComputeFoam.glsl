// Foam that gathers where the surface folds and fades slowly afterwards.
#pragma shader Ovalith/Water/ComputeFoam
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma fragment
uniform sampler2D _Displacement;
uniform sampler2D _FoamTexture;
uniform sampler2D _Bump;
uniform float _Fade;

void main()
{
    ivec2 texel = ivec2(gl_FragCoord.xy);
    float jacobian = texelFetch(_Bump, texel, 0).w;
    float previous = texelFetch(_FoamTexture, texel, 0).r;
    float fresh = clamp((0.95 - jacobian) * 2.5, 0.0, 1.0);
    float kept = previous * (1.0 - 0.05 * clamp(_Fade, 0.0, 1.0));
    float foam = max(fresh, kept);
    Emit(vec4(foam, foam, foam, 1.0));
}
