// Edits a flow map, whose texels hold the flow's direction in x and z around 0.5 for still water. Pass 0 paints one
// stroke of the brush: within its circle the flow turns towards the brush's direction, or back to still when erasing,
// most at the centre. Pass 1 resamples the map for an area that grew or shrank by "_UvScale", still outside the old one.
#pragma shader Hidden/Ovalith/HVN/FlowMapEdit
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma pass PAINT 0
#pragma pass RESCALE 1

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _MousePos;
uniform vec4 _Direction;
uniform float _Size;
uniform float _BrushStrength;
uniform float isErase;
uniform float _UvScale;

void main()
{
#ifdef PASS_PAINT
    vec4 stored = texture(_MainTex, vUv);
    vec2 flow = stored.rg * 2.0 - 1.0;
    // _Size is the area over three quarters of the radius, so this reaches 1 at the rim of the brush.
    float reach = clamp(1.0 - distance(vUv, _MousePos.xy) * _Size * 0.75, 0.0, 1.0);
    float weight = clamp(reach * reach * (3.0 - 2.0 * reach) * _BrushStrength * 40.0, 0.0, 1.0);
    vec2 wanted = isErase > 0.5 ? vec2(0.0) : clamp(_Direction.xy, -1.0, 1.0);
    flow = mix(flow, wanted, weight);
    Emit(vec4(flow * 0.5 + 0.5, stored.b, stored.a));
#else
    vec2 uv = (vUv - 0.5) * _UvScale + 0.5;
    bool inside = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
    Emit(inside ? texture(_MainTex, uv) : vec4(0.5));
#endif
}
