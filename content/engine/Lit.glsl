// Models: vertex colours under the sun and the sky. Faces are flat, so all of the shading is done per vertex.
#pragma shader Q7/Lit
#pragma default _Color #FFFFFF

// While a building is being placed: 1, and the colour that says whether it fits.
#pragma default _Build 0
#pragma default _BuildColor #FFFFFF

// The flash of a hit: a colour that is added, and a glow along the outline.
#pragma default _AttackedColor #000000
#pragma default _FresnelCol #FFFFFF
#pragma default _FresnelInt 0

// The height of the deck, on which the shadow falls.
#pragma default _ShadowHeight 0

#pragma pass BODY

// The model once more, pressed flat along the sunlight. The stencil keeps overlapping shadows from adding up. The
// lowest quality goes without.
#pragma pass SHADOW
#pragma requires CAST_SHADOW
#pragma lod 400
#pragma queue 2450
#pragma blend multiply
#pragma zwrite off
#pragma stencil notequal 128 replace 128

VARYING float vHeight;

#pragma vertex
uniform vec4 _Color;
uniform float _Build;
uniform vec4 _BuildColor;
uniform vec3 _AttackedColor;
uniform vec3 _FresnelCol;
uniform float _FresnelInt;
uniform float _ShadowHeight;

const float kSunShare = 0.56;

vec3 Skylight(vec3 normal)
{
    // Walls also catch the warm light that the decks throw back.
    return _AmbientColor * (1.05 + (1.0 - abs(normal.y)) * vec3(0.16, 0.08, 0.0));
}

vec3 Daylight(vec3 normal)
{
    return Skylight(normal) + _LightColor * kSunShare * max(dot(normal, _LightDirection), 0.0);
}

vec3 BodyColor()
{
    vec3 paint = aColor.rgb * _Color.rgb;
    float brightness = dot(paint, vec3(0.299, 0.587, 0.114));
    paint = mix(paint, _BuildColor.rgb * (0.55 + 0.6 * brightness), 0.7 * _Build);

    float rim = 1.0 - abs(dot(vWorldNormal, normalize(_CameraPosition - vWorldPosition)));
    return paint * Daylight(vWorldNormal) + _AttackedColor + _FresnelCol * _FresnelInt * rim * rim;
}

void main()
{
    StandardVertex(aPosition);
    float fog = FogAmount(vWorldPosition);
    vHeight = vWorldPosition.y - _ShadowHeight;
#ifdef PASS_BODY
    vColor = vec4(mix(BodyColor(), _FogColor, fog), 1.0);
#else
    const vec3 up = vec3(0.0, 1.0, 0.0);
    // A low sun would throw shadows across the whole town.
    vec3 flattened = vWorldPosition - vHeight * vec3(_LightDirection.xz / max(_LightDirection.y, 0.55), 1.0).xzy;
    gl_Position = _WorldToClip * vec4(flattened + up * 0.02, 1.0);
    vColor = vec4(mix(Skylight(up) / max(Daylight(up), 0.001), vec3(1.0), mix(0.3, 1.0, fog)), 1.0);
#endif
}

#pragma fragment
void main()
{
#ifdef PASS_SHADOW
    // The deck, and whatever lies below it, throws no shadow on itself; nor is one drawn beyond the shadow distance.
    if (vHeight < 0.04 || (_ShadowDistance > 0.0 && distance(vWorldPosition, _CameraPosition) > _ShadowDistance)) {
        discard;
    }
#endif
    Emit(vColor);
}
