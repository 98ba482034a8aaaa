// The shadow of the shore foam: the particles of a coarser level, pressed flat onto the water along the light and drawn
// as a faint darkening.
#pragma shader Hidden/Ovalith/HVN/FoamParticlesShadow
#pragma queue 3005
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma keywords FOAM_COMPUTE_WATER_OFFSET
// Its one pass is a shadow, which a renderer that casts shadows only still draws.
#pragma pass SHADOW

uniform sampler2D HV_VAT_Position;
uniform sampler2D HV_VAT_RangeLookup;
uniform sampler2D HV_VAT_Offset;
uniform float HV_WaveTimeOffset;
uniform float HV_SizeAdditiveScale;
uniform float HV_GlobalTimeOffsetMultiplier;
uniform float HV_GlobalTimeSpeedMultiplier;
uniform sampler2D HV_DispTex_LOD1;
uniform float HV_FFTDomainSize_LOD1;

VARYING float vAlpha;

#pragma vertex
void main()
{
    float index = aUv1.x;
    ivec2 offsets = textureSize(HV_VAT_Offset, 0);
    ivec2 cell = ivec2(int(mod(index, float(offsets.x))), int(mod(floor(index / float(offsets.x)), float(offsets.y))));
    vec4 seed = texelFetch(HV_VAT_Offset, cell, 0);
    // The wave's cycle of six seconds, the same as its crest on the water: it rolls in along +z and breaks halfway.
    float phase = fract((_Time * HV_GlobalTimeSpeedMultiplier + HV_WaveTimeOffset * HV_GlobalTimeOffsetMultiplier) / 6.0);
    // Each particle lags behind the crest by its own share, and is older by as much.
    float lag = seed.z * seed.z;
    float age = clamp(phase - lag * 0.25, 0.0, 1.0);
    ivec2 frames = textureSize(HV_VAT_Position, 0);
    vec4 motion = texelFetch(HV_VAT_Position, ivec2(int(age * float(frames.x - 1)), 0), 0);
    vec4 range = texelFetch(HV_VAT_RangeLookup, ivec2(0), 0);
    vec3 local = vec3((seed.x - 0.5) * 14.0 * (1.0 + motion.z * range.z),
                      motion.y * range.y * (1.0 - lag),
                      (phase - 0.5) * range.x - lag * 3.0 + (seed.w - 0.5) * 0.3);
    vec3 centre = (_ObjectToWorld * vec4(local, 1.0)).xyz;
#ifdef FOAM_COMPUTE_WATER_OFFSET
    // In a stronger wind the foam rides the sea's own waves too.
    if (HV_FFTDomainSize_LOD1 > 0.0) {
        ivec2 size = textureSize(HV_DispTex_LOD1, 0);
        ivec2 texel = ivec2(fract(centre.xz / HV_FFTDomainSize_LOD1) * vec2(size)) % size;
        centre += texelFetch(HV_DispTex_LOD1, texel, 0).xyz;
    }
#endif
    float height = _ObjectToWorld[3].y;
    // Along the light down onto the water's level.
    vec3 light = normalize(_LightDirection);
    centre -= light * ((centre.y - height) / max(light.y, 0.2));
    centre.y = height + 0.01;
    float size = (0.05 + HV_SizeAdditiveScale * 0.5) * (0.5 + seed.w);
    vec3 world = centre + vec3(aPosition.x - 0.5, 0.0, aPosition.y) * size;
    vUv = aUv;
    vAlpha = motion.w * (1.0 - lag) * smoothstep(0.0, 0.2, seed.x) * (1.0 - smoothstep(0.8, 1.0, seed.x));
    gl_Position = _WorldToClip * vec4(world, 1.0);
}

#pragma fragment
void main()
{
    float d = length(vUv - vec2(0.65, 0.35)) * 2.8;
    Emit(vec4(0.0, 0.05, 0.1, clamp(1.0 - d, 0.0, 1.0) * vAlpha * 0.25));
}
