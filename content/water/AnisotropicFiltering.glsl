// Draws one face of the sea's reflection cube map out along its height, the further the stronger the wind, as waves
// stretch a mirrored picture into streaks; the faces above and below are only softened, and the one of the upward view
// kept sharp when its scale is 0.
#pragma shader Hidden/Ovalith/HVN/AnisotropicFiltering
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass FILTER 2

#pragma fragment
uniform sampler2D _SourceRT;
uniform vec4 _SourceRTHandleScale;
uniform float HVN_NormalizedWind;
uniform float HVN_AnisoReflectionsScale;
uniform float HVN_IsCubemapSide;

void main()
{
    vec2 size = vec2(textureSize(_SourceRT, 0));
    float reach = HVN_AnisoReflectionsScale * (1.0 + 4.0 * HVN_NormalizedWind);
    vec2 step = HVN_IsCubemapSide > 0.5 ? vec2(0.0, reach) : vec2(0.5 * reach);
    // Weighted by coverage, so that the empty background, whose colour means nothing, darkens no edge.
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i) {
        float weight = exp(-0.25 * float(i * i));
        vec2 uv = clamp(vUv + step * float(i) / size, 0.5 / size, 1.0 - 0.5 / size);
        vec4 texel = texture(_SourceRT, uv * _SourceRTHandleScale.xy);
        sum += vec4(texel.rgb * texel.a, texel.a) * weight;
        weights += weight;
    }
    Emit(vec4(sum.rgb / max(sum.a, 1e-4), sum.a / weights));
}
