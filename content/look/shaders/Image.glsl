// The shared material of images. OVERLAY lays the vertex colour over the picture, where MULTIPLY only darkens it.
#pragma shader Q7/UI/Image
#pragma queue 3000
#pragma blend alpha
#pragma cull off
#pragma zwrite off
#pragma keywords MULTIPLY OVERLAY MASKED
#pragma default _MaskColor #FFFFFF

#pragma fragment
uniform sampler2D _MainTex;
uniform sampler2D _Mask;
uniform vec4 _MaskColor;

void main()
{
    vec4 picture = texture(_MainTex, vUv);
    vec4 color = picture * vColor;
#ifdef OVERLAY
    vec3 lightened = 1.0 - 2.0 * (1.0 - picture.rgb) * (1.0 - vColor.rgb);
    color.rgb = mix(2.0 * color.rgb, lightened, step(0.5, picture.rgb));
#endif
#ifdef MASKED
    color *= mix(vec4(1.0), _MaskColor, texture(_Mask, vUv).a);
#endif
    Emit(color);
}
