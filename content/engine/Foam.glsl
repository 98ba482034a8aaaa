// The surf around something that floats. It goes on a unit plane that is scaled to the hull's footprint, and grows
// beyond that by itself.
#pragma shader Q7/Foam
#pragma queue 2410
#pragma blend alpha
#pragma zwrite off
#pragma default _FoamColor #E9FBFF
// How far it reaches from the hull, in world units.
#pragma default _FoamDistance 0.9

uniform float _FoamDistance;
// In world units: the place on the plane from its centre, and half the footprint.
VARYING vec4 vPlaceAndHull;

#pragma vertex
void main()
{
    vec2 scale = vec2(length(_ObjectToWorld[0].xyz), length(_ObjectToWorld[2].xyz));
    vec2 place = aPosition.xz * scale + sign(aPosition.xz) * _FoamDistance;
    vPlaceAndHull = vec4(place, scale / 2.0);
    StandardVertex(vec3(place / scale, aPosition.y).xzy);
}

#pragma fragment
uniform vec3 _FoamColor;

void main()
{
    float away = length(max(abs(vPlaceAndHull.xy) - vPlaceAndHull.zw, 0.0)) / _FoamDistance;
    vec2 p = vWorldPosition.xz;
    float wobble = sin(p.x * 2.3 + p.y * 1.1 + _Time * 1.3) + sin(p.y * 3.1 - p.x * 1.7 - _Time * 0.9);
    float edge = away + 0.045 * wobble;
    float softness = fwidth(edge) + 0.001;

    float collar = clamp((0.26 - edge) / softness, 0.0, 1.0);
    float ringAge = fract(_Time * 0.25);
    float ring = clamp((0.035 - abs(edge - 0.2 - 0.66 * ringAge)) / softness, 0.0, 1.0) * (1.0 - ringAge);
    float shallows = max(1.0 - away, 0.0);
    float alpha = max(0.85 * collar, 0.6 * ring + 0.25 * shallows * shallows);

    vec3 color = _FoamColor * (_AmbientColor + _LightColor * 0.55 * max(_LightDirection.y, 0.0));
    Emit(vec4(color, alpha * (1.0 - FogAmount(vWorldPosition))));
}
