// The foam on a shore wave: each particle is one small triangle that turns to the camera. Its place inside the wave
// comes from the particle offsets, indexed by its number in the finest level; its motion along the wave's cycle from
// the vertex animation, whose frames run along x, scaled by the range lookup; the wave's cycle is phased by its time
// offset. Coarser levels hold fewer, larger particles.
#pragma shader Hidden/Ovalith/HVN/FoamParticles
#pragma queue 3010
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma keywords FOAM_RECEIVE_SHADOWS FOAM_COMPUTE_WATER_OFFSET

uniform sampler2D HV_VAT_Position;
uniform sampler2D HV_VAT_RangeLookup;
uniform sampler2D HV_VAT_Offset;
uniform float HV_WaveTimeOffset;
uniform float HV_SizeAdditiveScale;
uniform float HV_GlobalTimeOffsetMultiplier;
uniform float HV_GlobalTimeSpeedMultiplier;

VARYING float vAlpha;

#pragma vertex
void main()
{
    float index = aUv1.x;
    ivec2 offsets = textureSize(HV_VAT_Offset, 0);
    ivec2 cell = ivec2(int(mod(index, float(offsets.x))), int(mod(floor(index / float(offsets.x)), float(offsets.y))));
    vec4 seed = texelFetch(HV_VAT_Offset, cell, 0);
    // A cycle of six seconds, started for each particle at its own phase.
    float cycle = (_Time * HV_GlobalTimeSpeedMultiplier + HV_WaveTimeOffset * HV_GlobalTimeOffsetMultiplier) / 6.0;
    float phase = fract(cycle + seed.z);
    ivec2 frames = textureSize(HV_VAT_Position, 0);
    vec4 motion = texelFetch(HV_VAT_Position, ivec2(int(phase * float(frames.x)) % frames.x, 0), 0);
    vec4 range = texelFetch(HV_VAT_RangeLookup, ivec2(0), 0);

    // In the wave's frame: across its width in x, towards the shore along z.
    vec3 local = vec3((seed.x - 0.5) * 14.0 * (1.0 + motion.z * range.z),
                      motion.y * range.y,
                      (seed.y - 0.5) * 1.2 + motion.x * range.x);
    vec3 centre = (_ObjectToWorld * vec4(local, 1.0)).xyz;
    vec3 toCamera = normalize(_CameraPosition - centre);
    vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), toCamera));
    vec3 up = cross(toCamera, right);
    float size = (0.05 + HV_SizeAdditiveScale * 0.5) * (0.5 + seed.w);
    vec3 world = centre + (right * (aPosition.x - 0.5) + up * aPosition.y) * size;
    vUv = aUv;
    vAlpha = motion.w;
    vWorldPosition = world;
    gl_Position = _WorldToClip * vec4(world, 1.0);
}

#pragma fragment
void main()
{
    // A soft disc inside the triangle's corner.
    float d = length(vUv - vec2(0.65, 0.35)) * 2.8;
    float alpha = clamp(1.0 - d, 0.0, 1.0) * vAlpha * 0.8;
    vec3 light = _AmbientColor + _LightColor * max(_LightDirection.y, 0.2);
    Emit(vec4(mix(vec3(0.92, 0.96, 1.0) * min(light, vec3(1.1)), _FogColor, FogAmount(vWorldPosition)), alpha));
}
