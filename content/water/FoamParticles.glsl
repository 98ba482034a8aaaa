// The foam on a shore wave: each particle is one small triangle that turns to the camera.
#pragma shader Hidden/Ovalith/HVN/FoamParticles
#pragma queue 3010
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma keywords FOAM_RECEIVE_SHADOWS FOAM_COMPUTE_WATER_OFFSET

VARYING float vAlpha;

#pragma vertex
#pragma include water/FoamParticle.glslh

void main()
{
    FoamParticle particle = PlaceFoamParticle();
    vec3 toCamera = normalize(_CameraPosition - particle.centre);
    vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), toCamera));
    vec3 up = cross(toCamera, right);
    vec3 world = particle.centre + (right * (aPosition.x - 0.5) + up * aPosition.y) * particle.size;
    vUv = aUv;
    vAlpha = particle.alpha;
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
