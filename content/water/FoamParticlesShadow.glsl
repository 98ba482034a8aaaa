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

VARYING float vAlpha;

#pragma vertex
#pragma include water/FoamParticle.glslh

void main()
{
    FoamParticle particle = PlaceFoamParticle();
    vec3 centre = particle.centre;
    float height = _ObjectToWorld[3].y;
    // Along the light down onto the water's level.
    vec3 light = normalize(_LightDirection);
    centre -= light * ((centre.y - height) / max(light.y, 0.2));
    centre.y = height + 0.01;
    vec3 world = centre + vec3(aPosition.x - 0.5, 0.0, aPosition.y) * particle.size;
    vUv = aUv;
    vAlpha = particle.alpha;
    gl_Position = _WorldToClip * vec4(world, 1.0);
}

#pragma fragment
void main()
{
    float d = length(vUv - vec2(0.65, 0.35)) * 2.8;
    Emit(vec4(0.0, 0.05, 0.1, clamp(1.0 - d, 0.0, 1.0) * vAlpha * 0.25));
}
