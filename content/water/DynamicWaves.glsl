// The ripples of objects that move through the water. Pass 0 stamps each object's force into the objects map as a soft
// disc inside its triangle. Pass 1 takes one step of the wave equation on the height field, from the newest state and
// the one before it, both scrolled with the area as it follows the camera, pushes the water down under the objects and
// lets rain drops fall; its second output is the slope of the surface, which the water's shader adds to its normal.
#pragma shader Hidden/Ovalith/HVN/DynamicWaves
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma keywords HV_USE_RAIN_EFFECT

#pragma pass SPLAT 0
#pragma blend additive
#pragma pass STEP 1

VARYING float vForce;

#pragma vertex
void main()
{
#ifdef PASS_SPLAT
    // The mesh lies in area coordinates, 0 to 1 across the map.
    vUv = aUv;
    vForce = aUv1.x;
    gl_Position = vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0);
#else
    vForce = 0.0;
    StandardVertex(aPosition);
#endif
}

#pragma fragment
layout(location = 1) out vec4 oColor1;

uniform sampler2D _MainTex;
uniform sampler2D _PrevTex;
uniform sampler2D HV_DynamicObjectsMap;
uniform float HV_InteractiveWavesPixelSpeed;
uniform float HV_InteractiveWavesAreaSize;
uniform vec4 HV_AreaOffset;
uniform vec4 HV_LastAreaOffset;
uniform float HV_DynamicWavesRainThreshold;
uniform float HV_DynamicWavesRainStrength;

// A state of the area, read where this texel lay when that state was written; calm water outside it.
float Height(sampler2D state, vec2 uv)
{
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) {
        return 0.0;
    }
    return texture(state, uv).r;
}

float Hash(vec2 p)
{
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}

void main()
{
#ifdef PASS_SPLAT
    // The barycentric coordinates: the smallest is 1/3 at the centre and 0 on the edges.
    float inner = min(min(vUv.x, vUv.y), 1.0 - vUv.x - vUv.y) * 3.0;
    float disc = inner * inner * (3.0 - 2.0 * inner);
    Emit(vec4(vForce * disc, 0.0, 0.0, 1.0));
#else
    vec2 size = vec2(textureSize(_MainTex, 0));
    vec2 texel = 1.0 / size;
    vec2 uv = vUv + HV_AreaOffset.xz;
    float current = Height(_MainTex, uv);
    float previous = Height(_PrevTex, vUv + HV_LastAreaOffset.xz);
    float left = Height(_MainTex, uv - vec2(texel.x, 0.0));
    float right = Height(_MainTex, uv + vec2(texel.x, 0.0));
    float down = Height(_MainTex, uv - vec2(0.0, texel.y));
    float up = Height(_MainTex, uv + vec2(0.0, texel.y));

    // Stable while the squared speed stays below a half.
    float speed = clamp(HV_InteractiveWavesPixelSpeed, 0.0, 0.7);
    float next = 2.0 * current - previous + speed * speed * (left + right + down + up - 4.0 * current);
    next *= 0.985;
    next -= texture(HV_DynamicObjectsMap, vUv).r * 0.5;
#ifdef HV_USE_RAIN_EFFECT
    if (Hash(floor(vUv * size) + fract(_Time * 13.17) * 97.0) > HV_DynamicWavesRainThreshold) {
        next -= HV_DynamicWavesRainStrength;
    }
#endif
    // The waves die out towards the rim, so that nothing reflects off it.
    vec2 rim = min(vUv, 1.0 - vUv);
    next *= smoothstep(0.0, 0.08, min(rim.x, rim.y));
    next = clamp(next, -2.0, 2.0);

    float metresPerTexel = max(HV_InteractiveWavesAreaSize, 1.0) / size.x;
    vec2 slope = vec2(right - left, up - down) / (2.0 * metresPerTexel);
    Emit(vec4(next, 0.0, 0.0, 1.0));
    oColor1 = vec4(slope, 0.0, 1.0);
#endif
}
