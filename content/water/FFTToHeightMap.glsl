// The water's displaced surface seen from above, as heights above the water's level: drawn on a plane around
// "HV_FFT_CameraPosition" over a square of "HV_FFT_DomainScale" metres, whose grid lies on whole tiles of the world so
// that a query finds its texel from the world position alone.
#pragma shader Hidden/Ovalith/HVN/FFT_ToHeightMap
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma keywords DETAIL_LEVEL_1 DETAIL_LEVEL_2

#pragma vertex
uniform sampler2D HV_DispTex_LOD1;
uniform sampler2D HV_DispTex_LOD2;
uniform float HV_FFTDomainSize_LOD1;
uniform float HV_FFTDomainSize_LOD2;
uniform float HV_FFT_DomainScale;
uniform vec4 HV_FFT_CameraPosition;

// Bilinear on texels, as four-float textures need not filter.
vec3 SampleDisplacement(sampler2D displacement, vec2 uv)
{
    ivec2 size = textureSize(displacement, 0);
    vec2 position = uv * vec2(size) - 0.5;
    ivec2 corner = ivec2(floor(position));
    vec2 weight = position - vec2(corner);
    vec3 a = texelFetch(displacement, (corner % size + size) % size, 0).xyz;
    vec3 b = texelFetch(displacement, ((corner + ivec2(1, 0)) % size + size) % size, 0).xyz;
    vec3 c = texelFetch(displacement, ((corner + ivec2(0, 1)) % size + size) % size, 0).xyz;
    vec3 d = texelFetch(displacement, ((corner + ivec2(1, 1)) % size + size) % size, 0).xyz;
    return mix(mix(a, b, weight.x), mix(c, d, weight.x), weight.y);
}

void main()
{
    float tile = max(HV_FFT_DomainScale, 0.001);
    vec2 anchor = floor((HV_FFT_CameraPosition.xz + 0.5 * tile) / tile) * tile;
    vec2 world = anchor + aPosition.xz * tile;
    vec3 offset = vec3(0.0);
#ifdef DETAIL_LEVEL_1
    if (HV_FFTDomainSize_LOD1 > 0.0) {
        offset += SampleDisplacement(HV_DispTex_LOD1, world / HV_FFTDomainSize_LOD1);
    }
#endif
#ifdef DETAIL_LEVEL_2
    if (HV_FFTDomainSize_LOD2 > 0.0) {
        offset += SampleDisplacement(HV_DispTex_LOD2, world / HV_FFTDomainSize_LOD2);
    }
#endif
    vColor = vec4(offset.y, 0.0, 0.0, 1.0);
    gl_Position = vec4((world + offset.xz - anchor) / (0.5 * tile), 0.0, 1.0);
}

#pragma fragment
void main() { Emit(vec4(vColor.r, 0.0, 0.0, 1.0)); }
