// The two halves of a blur pyramid. Pass 0 halves its source with a thirteen-tap filter, reading "_SourceRT" scaled
// by "_SourceRTHandleScale"; pass 1 doubles a smaller level with a tent of nine taps, spread by "_SampleScale".
#pragma shader Hidden/Ovalith/HVN/BlurGaussian
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass DOWNSAMPLE 0
#pragma pass UPSAMPLE 1

#pragma fragment
uniform sampler2D _SourceRT;
uniform vec4 _SourceRTHandleScale;
uniform float _SampleScale;

vec4 Tap(vec2 uv)
{
    return texture(_SourceRT, uv);
}

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(_SourceRT, 0));
#ifdef PASS_DOWNSAMPLE
    vec2 scale = _SourceRTHandleScale.x > 0.0 ? _SourceRTHandleScale.xy : vec2(1.0);
    vec2 uv = vUv * scale;
    vec4 centre = Tap(uv);
    vec4 inner = Tap(uv + texel * vec2(-1.0, -1.0)) + Tap(uv + texel * vec2(1.0, -1.0)) +
                 Tap(uv + texel * vec2(-1.0, 1.0)) + Tap(uv + texel * vec2(1.0, 1.0));
    vec4 outer = Tap(uv + texel * vec2(-2.0, 0.0)) + Tap(uv + texel * vec2(2.0, 0.0)) +
                 Tap(uv + texel * vec2(0.0, -2.0)) + Tap(uv + texel * vec2(0.0, 2.0));
    vec4 corners = Tap(uv + texel * vec2(-2.0, -2.0)) + Tap(uv + texel * vec2(2.0, -2.0)) +
                   Tap(uv + texel * vec2(-2.0, 2.0)) + Tap(uv + texel * vec2(2.0, 2.0));
    Emit(centre * 0.125 + inner * 0.125 + outer * 0.0625 + corners * 0.03125);
#else
    vec2 spread = texel * clamp(_SampleScale, 0.25, 2.0);
    vec4 sum = Tap(vUv) * 4.0;
    sum += (Tap(vUv + vec2(-spread.x, 0.0)) + Tap(vUv + vec2(spread.x, 0.0)) + Tap(vUv + vec2(0.0, -spread.y)) +
            Tap(vUv + vec2(0.0, spread.y))) * 2.0;
    sum += Tap(vUv - spread) + Tap(vUv + spread) + Tap(vUv + vec2(spread.x, -spread.y)) +
           Tap(vUv + vec2(-spread.x, spread.y));
    Emit(sum / 16.0);
#endif
}
