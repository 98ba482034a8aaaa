// The normal of the displaced surface of one wave texture, and in w how much the surface folds there (the Jacobian of
// the sideways displacement: below 1 where crests crowd together, where foam forms). The second target takes the same
// in bytes, as pre-baked frames hold it: x, y and z from -1 to 1, the fold from 0 to 2.
#pragma shader Ovalith/Water/ComputeNormal
#pragma cull off
#pragma ztest always
#pragma zwrite off

#pragma fragment
uniform sampler2D _DispTex;
uniform float HV_FFTDomainSize;
uniform float _SizeLog;
uniform float _WindSpeed;

layout(location = 1) out vec4 oPacked;

vec3 Displacement(ivec2 texel, ivec2 size)
{
    return texelFetch(_DispTex, (texel + size) % size, 0).xyz;
}

void main()
{
    ivec2 size = textureSize(_DispTex, 0);
    ivec2 texel = ivec2(gl_FragCoord.xy);
    float step = HV_FFTDomainSize / float(size.x);
    vec3 left = Displacement(texel - ivec2(1, 0), size);
    vec3 right = Displacement(texel + ivec2(1, 0), size);
    vec3 down = Displacement(texel - ivec2(0, 1), size);
    vec3 up = Displacement(texel + ivec2(0, 1), size);
    vec3 alongX = vec3(2.0 * step, 0.0, 0.0) + right - left;
    vec3 alongZ = vec3(0.0, 0.0, 2.0 * step) + up - down;
    vec3 normal = normalize(cross(alongZ, alongX));
    float jacobian = (alongX.x * alongZ.z - alongX.z * alongZ.x) / (4.0 * step * step);
    Emit(vec4(normal, jacobian));
    oPacked = vec4(normal * 0.5 + 0.5, clamp(jacobian * 0.5, 0.0, 1.0));
}
