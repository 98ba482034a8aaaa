// An image without its hues, for what cannot be used now.
#pragma shader Q7/UI/ImageGray
#pragma queue 3000
#pragma blend alpha
#pragma cull off
#pragma zwrite off

#pragma fragment
uniform sampler2D _MainTex;

void main()
{
    vec4 color = texture(_MainTex, vUv) * vColor;
    Emit(vec4(vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), color.a));
}
